# Plays one headless battle (ARGS separated by "|"; %WORK% stands for a fresh scratch
# folder) with --stats and checks that its settled frames made no heap allocation at all:
# `settled_frames_allocating=0` on the STATS line. Prints the line either way, so a run
# shows how far the battle is from it.
include(${CMAKE_CURRENT_LIST_DIR}/FreshRun.cmake)
run_in_fresh_folder(${WORK})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit status ${rc}\nstdout:\n${out}\nstderr:\n${err}")
endif()
string(REGEX MATCH "RESULT [^\n]*" result "${out}")
string(REGEX MATCH "STATS [^\n]*" stats "${out}")
if(NOT result OR NOT stats)
  message(FATAL_ERROR "no RESULT or no STATS line:\n${out}\nstderr:\n${err}")
endif()
message(STATUS "${result}")
message(STATUS "${stats}")
string(REGEX MATCH " settled_frames=([0-9]+) " _ "${stats}")
if(NOT CMAKE_MATCH_1 GREATER 0)
  message(FATAL_ERROR "the battle has no settled frames to count")
endif()
string(REGEX MATCH " settled_frames_allocating=([0-9]+)" _ "${stats}")
set(allocating ${CMAKE_MATCH_1})
string(REGEX MATCH " settled_allocs_peak=([0-9]+)" _ "${stats}")
if(NOT allocating EQUAL 0)
  message(FATAL_ERROR "${allocating} settled frames allocated (up to ${CMAKE_MATCH_1} "
                      "allocations in one); a running battle should allocate nothing")
endif()
