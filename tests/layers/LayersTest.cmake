# Script mode: cmake -DBR_ROOT=<source> -DWORK=<scratch dir> -P tests/layers/LayersTest.cmake
# The module graph refuses what would build a cycle: configures the fixture project once per case.
cmake_minimum_required(VERSION 3.25)
# case | configure succeeds | what the output must say
set(cases
    "order|0|game/low uses game::high, which is not declared before it"
    "include|0|low/Low.h:4: #include \"game/high/High.h\""
    "ok|1|")
set(failures "")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 name)
  list(GET c 1 succeeds)
  list(GET c 2 says)
  file(REMOVE_RECURSE ${WORK}/${name})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${BR_ROOT}/tests/layers/project -B ${WORK}/${name}
                          -DCASE=${name} -DBR_ROOT=${BR_ROOT}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  # The configure's own line breaks are wrapped: compare with the white space folded.
  string(REGEX REPLACE "[ \t\n]+" " " flat "${out}")
  if((rc EQUAL 0) AND NOT succeeds)
    string(APPEND failures "\n  ${name}: configured, expected a refusal")
  elseif(NOT (rc EQUAL 0) AND succeeds)
    string(APPEND failures "\n  ${name}: refused, expected to configure:\n${out}")
  elseif(says)
    string(FIND "${flat}" "${says}" at)
    if(at LESS 0)
      string(APPEND failures "\n  ${name}: the output does not say '${says}':\n${out}")
    endif()
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "module graph cases failed:${failures}")
endif()
