# Script mode: cmake -DMODE=before|after -DFOLDERS=<folder of the suites' working folders> -DSOURCE=<source tree>
#              -DSTATE=<file> -P tests/leftovers/Leftovers.cmake
# A suite writes only into temporary directories of its own. Every suite runs in an empty working
# folder of its own (FOLDERS/<suite>); `before` empties them and notes what `git status` shows in the
# source tree; `after` fails, naming each file, when a working folder holds anything or the source
# tree shows an entry it did not show before (a file a test wrote or changed there).
cmake_minimum_required(VERSION 3.25)

function(source_status out)
  set(${out} "" PARENT_SCOPE)
  find_program(git git)
  if(NOT git OR NOT EXISTS ${SOURCE}/.git)
    return()  # not a git checkout (an unpacked source archive): nothing to compare
  endif()
  execute_process(COMMAND ${git} -C ${SOURCE} status --porcelain --untracked-files=all
                  RESULT_VARIABLE rc OUTPUT_VARIABLE status ERROR_QUIET)
  if(rc EQUAL 0)
    set(${out} "${status}" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB suites LIST_DIRECTORIES true ${FOLDERS}/*)
if(MODE STREQUAL "before")
  foreach(suite ${suites})
    file(GLOB entries LIST_DIRECTORIES true ${suite}/*)
    if(entries)
      file(REMOVE_RECURSE ${entries})
    endif()
  endforeach()
  source_status(status)
  file(WRITE ${STATE} "${status}")
  return()
endif()

set(failures "")
foreach(suite ${suites})
  file(GLOB_RECURSE left LIST_DIRECTORIES false RELATIVE ${suite} ${suite}/*)
  get_filename_component(name ${suite} NAME)
  foreach(f ${left})
    string(APPEND failures "\n  ${name} left ${f} in its working folder ${suite}")
  endforeach()
endforeach()
if(EXISTS ${STATE})
  file(STRINGS ${STATE} before)
  source_status(status)
  string(REPLACE "\n" ";" now "${status}")
  foreach(line ${now})
    if(line AND NOT line IN_LIST before)
      string(APPEND failures "\n  the source tree gained: ${line}")
    endif()
  endforeach()
endif()
if(failures)
  message(FATAL_ERROR "files outside the tests' temporary directories:${failures}")
endif()
message(STATUS "no suite left a file in its working folder or the source tree")
