# Installs the build BUILD into a fresh prefix below WORK and runs the installed program from
# there: it must find its assets beside itself, not in the source tree it was built from.
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed (${rc}):\n${err}")
endif()
foreach(installed bin/zephyrix share/zephyrix/assets/base/level.json
        share/applications/zephyrix.desktop share/icons/hicolor/256x256/apps/zephyrix.png)
  if(NOT EXISTS ${prefix}/${installed})
    message(FATAL_ERROR "the install lacks ${installed}")
  endif()
endforeach()

execute_process(COMMAND ${prefix}/bin/zephyrix --help OUTPUT_VARIABLE help)
string(FIND "${help}" "(default: ${prefix}/share/zephyrix/assets/)" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed program does not read its own assets:\n${help}")
endif()

execute_process(COMMAND ${prefix}/bin/zephyrix --headless --frames 60 --save-dir ${WORK}/save
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "frames 60 in")
  message(FATAL_ERROR "the installed program failed (${rc}):\n${out}\n${err}")
endif()
if(err MATCHES "not found along the search paths")
  message(FATAL_ERROR "the installed program misses files:\n${err}")
endif()
