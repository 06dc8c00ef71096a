# Runs the content checker on DIR and checks its report against EXPECTED: the checker
# must fail, and each non-blank line of EXPECTED that does not start with '#' must occur,
# as plain text, in one line of its output; a line that starts with '!' must not occur
# (what the engine draws as meant is no fault).
execute_process(COMMAND ${CHECKER} ${DIR} RESULT_VARIABLE status OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "the checker exited with ${status}, not 1:\n${output}${errors}")
endif()
file(STRINGS ${EXPECTED} expected)
set(missing "")
set(unwanted "")
foreach(line IN LISTS expected)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(line MATCHES "^!(.*)")
    string(FIND "${output}" "${CMAKE_MATCH_1}" at)
    if(NOT at EQUAL -1)
      string(APPEND unwanted "  ${CMAKE_MATCH_1}\n")
    endif()
    continue()
  endif()
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    string(APPEND missing "  ${line}\n")
  endif()
endforeach()
if(NOT missing STREQUAL "" OR NOT unwanted STREQUAL "")
  message(FATAL_ERROR "not reported:\n${missing}\nreported but must not be:\n${unwanted}\n"
                      "the report was:\n${output}")
endif()
