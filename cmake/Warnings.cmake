# Warnings and sanitizers for the project's own targets (never for third-party code).
function(quarrion_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(QUARRION_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(QUARRION_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/SanitizerDefaults.cpp)
    endif()
  endif()
endfunction()

# Sanitizer runtime must reach every linked binary, also those made of only our static libraries.
if(QUARRION_SANITIZE)
  add_link_options(-fsanitize=address,undefined)
endif()
