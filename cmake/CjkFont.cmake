# The CJK font the screens are drawn with, found through fontconfig: WenQuanYi Micro Hei when installed
# (Debian's fonts-wqy-microhei, the font the art was made with), else the first font fontconfig lists for
# Simplified Chinese. QUARRION_CJK_FONT names a file instead. Stops the configure with the reason when
# there is none.
set(QUARRION_CJK_FONT "" CACHE FILEPATH "CJK font file copied into res/ (empty: ask fontconfig)")

function(quarrion_find_cjk_font out_var)
  if(QUARRION_CJK_FONT)
    if(NOT EXISTS "${QUARRION_CJK_FONT}")
      message(FATAL_ERROR "QUARRION_CJK_FONT=${QUARRION_CJK_FONT} does not exist")
    endif()
    set(${out_var} "${QUARRION_CJK_FONT}" PARENT_SCOPE)
    return()
  endif()
  find_program(QUARRION_FC_MATCH fc-match)
  find_program(QUARRION_FC_LIST fc-list)
  if(NOT QUARRION_FC_MATCH OR NOT QUARRION_FC_LIST)
    message(FATAL_ERROR "fc-match and fc-list are needed to find the CJK font: run scripts/setup-deps.sh "
                        "(package fontconfig), or pass -DQUARRION_CJK_FONT=FILE")
  endif()
  # fc-match always answers with some font, so the family it found is checked.
  execute_process(COMMAND "${QUARRION_FC_MATCH}" -f "%{family}|%{file}" "WenQuanYi Micro Hei"
                  OUTPUT_VARIABLE match RESULT_VARIABLE rc ERROR_QUIET)
  if(rc EQUAL 0 AND match MATCHES "^WenQuanYi Micro Hei[^|]*\\|(.+)$" AND EXISTS "${CMAKE_MATCH_1}")
    set(${out_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND "${QUARRION_FC_LIST}" -f "%{file}\n" ":lang=zh-cn"
                  OUTPUT_VARIABLE listed RESULT_VARIABLE rc ERROR_QUIET)
  string(REPLACE "\n" ";" listed "${listed}")
  list(FILTER listed INCLUDE REGEX "\\.(ttf|ttc|otf|TTF|TTC|OTF)$")
  list(SORT listed)
  if(rc EQUAL 0 AND listed)
    list(GET listed 0 font)
    message(STATUS "WenQuanYi Micro Hei not installed; CJK font: ${font}")
    set(${out_var} "${font}" PARENT_SCOPE)
    return()
  endif()
  message(FATAL_ERROR "No font for Chinese text found through fontconfig: run scripts/setup-deps.sh "
                      "(package fonts-wqy-microhei), or pass -DQUARRION_CJK_FONT=FILE")
endfunction()
