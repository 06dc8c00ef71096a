# Runs developer scenes without --save-dir, with the player's data folder pointed into WORK,
# and checks that none of them wrote a save there.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
set(ENV{XDG_DATA_HOME} ${WORK}/home)
foreach(args "--headless;--frames;30" "--headless;--frames;30;--battle;1" "--headless;--frames;10;--demo")
  execute_process(COMMAND ${PROGRAM} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${args}: exit status ${rc}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  file(GLOB_RECURSE written ${WORK}/home/*)
  if(written)
    message(FATAL_ERROR "${args} wrote into the player's data folder: ${written}")
  endif()
endforeach()
