# Plays REPLAY over a copy of the data folder DATA in which one value of one skill table is
# changed (the first "attack" of test/skill_hero.json, the starting plane's first weapon),
# and checks that the replay says the content changed, names the file, and stops at the
# first frame that differs, naming what differs.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data/test ${WORK}/save)
# Links to everything but the edited file, which is a changed copy.
file(GLOB entries RELATIVE ${DATA} ${DATA}/*)
foreach(entry IN LISTS entries)
  if(NOT entry STREQUAL "test")
    file(CREATE_LINK ${DATA}/${entry} ${WORK}/data/${entry} SYMBOLIC)
  endif()
endforeach()
file(GLOB entries RELATIVE ${DATA}/test ${DATA}/test/*)
foreach(entry IN LISTS entries)
  if(NOT entry STREQUAL "skill_hero.json")
    file(CREATE_LINK ${DATA}/test/${entry} ${WORK}/data/test/${entry} SYMBOLIC)
  endif()
endforeach()
file(READ ${DATA}/test/skill_hero.json table)
string(REGEX MATCH "\"attack\":[0-9.]+," first "${table}")
if(first STREQUAL "")
  message(FATAL_ERROR "test/skill_hero.json has no \"attack\" value to change")
endif()
string(FIND "${table}" "${first}" at)
string(LENGTH "${first}" length)
string(SUBSTRING "${table}" 0 ${at} before)
math(EXPR after_at "${at} + ${length}")
string(SUBSTRING "${table}" ${after_at} -1 after)
file(WRITE ${WORK}/data/test/skill_hero.json "${before}\"attack\":9.5,${after}")

execute_process(COMMAND ${PROGRAM} --headless --replay ${REPLAY} --data-dir ${WORK}/data/
                        --save-dir ${WORK}/save
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
foreach(expected "recorded with other content" "changed test/skill_hero.json"
                 "differs from the recording: ")
  string(FIND "${err}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the output lacks \"${expected}\" (exit status ${rc})\nstdout:\n${out}\nstderr:\n${err}")
  endif()
endforeach()
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "exit status ${rc}, expected 1\nstderr:\n${err}")
endif()
string(REGEX MATCH "frame [0-9]+ differs from the recording: [^\n]*" report "${err}")
message(STATUS "${report}")
