# Plays one script twice with one seed and one clock, each run from a fresh data folder, and compares what
# the two runs wrote to standard output (the script's `dump -` snapshots) byte for byte.
#
#   cmake -DGAME=<program> -DSCRIPT=<file> -DSEED=<n> -DNOW=<YYYY-MM-DDTHH:MM> -DWORK=<folder>
#         [-DARGS=<arg|arg|...>] -P RunTwice.cmake
#
# ARGS go to the program first, separated by '|' (a CMake list would be split on its way through CTest).
#
# WORK is emptied first; each run keeps its data folder, stdout.txt and stderr.txt under WORK/run1 and
# WORK/run2 for a look after a failure.
cmake_minimum_required(VERSION 3.25)
foreach(required GAME SCRIPT SEED NOW WORK)
  if(NOT DEFINED ${required} OR "${${required}}" STREQUAL "")
    message(FATAL_ERROR "RunTwice.cmake: -D${required}=... is missing")
  endif()
endforeach()

string(REPLACE "|" ";" ARGS "${ARGS}")
# The runs start in folders of their own: paths given relative to here must still lead to the same files.
foreach(path GAME SCRIPT WORK)
  if(EXISTS "${${path}}" OR path STREQUAL "WORK")
    get_filename_component(${path} "${${path}}" ABSOLUTE)
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
foreach(run 1 2)
  set(folder "${WORK}/run${run}")
  file(MAKE_DIRECTORY "${folder}/data")
  execute_process(
    COMMAND "${GAME}" ${ARGS} --headless --seed ${SEED} --now ${NOW} --data-dir "${folder}/data"
            --script "${SCRIPT}"
    WORKING_DIRECTORY "${folder}"
    OUTPUT_FILE "${folder}/stdout.txt"
    ERROR_FILE "${folder}/stderr.txt"
    RESULT_VARIABLE status)
  if(NOT status STREQUAL "0")
    file(READ "${folder}/stderr.txt" errors)
    string(LENGTH "${errors}" length)
    if(length GREATER 4000)
      math(EXPR from "${length} - 4000")
      string(SUBSTRING "${errors}" ${from} -1 errors)
    endif()
    message(FATAL_ERROR "run ${run} of ${SCRIPT} ended with status ${status}; the end of its log:\n${errors}")
  endif()
  # As a list of lines for the messages below: brackets and semicolons would bend CMake's lists, so they
  # are shown as parentheses and commas (the comparison itself is of the files as they are).
  file(READ "${folder}/stdout.txt" text)
  string(REGEX MATCHALL "\n{\n" dumps${run} "\n${text}")  # a dump starts with "{" on a line of its own
  list(LENGTH dumps${run} dumpCount${run})
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\n" ";" lines${run} "${text}")
  list(LENGTH lines${run} count${run})
endforeach()

if(dumpCount1 EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} wrote no dump to standard output: end it with `dump -` to compare the runs")
endif()
file(SHA256 "${WORK}/run1/stdout.txt" hash1)
file(SHA256 "${WORK}/run2/stdout.txt" hash2)
if(NOT hash1 STREQUAL hash2)
  set(line 0)
  set(first "")
  set(second "")
  while(line LESS count1 OR line LESS count2)
    set(first "(nothing)")
    set(second "(nothing)")
    if(line LESS count1)
      list(GET lines1 ${line} first)
    endif()
    if(line LESS count2)
      list(GET lines2 ${line} second)
    endif()
    if(NOT first STREQUAL second)
      break()
    endif()
    math(EXPR line "${line} + 1")
  endwhile()
  math(EXPR shown "${line} + 1")
  message(FATAL_ERROR "the two runs' dumps differ at line ${shown}:\n  run 1: ${first}\n  run 2: ${second}\n"
                      "(${WORK}/run1/stdout.txt and ${WORK}/run2/stdout.txt)")
endif()
message(STATUS "${SCRIPT}: both runs wrote the same ${count1} lines (${dumpCount1} dumps), byte for byte")
