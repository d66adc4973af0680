# The folder check passes the real tree, and refuses a copy in which the
# session, the engine, the view, the shell or a bench includes what it may
# not, by a quoted or an angled include, naming the file.
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DSTAMP=${WORK}/real.stamp
                        -P ${SOURCE_DIR}/cmake/folder_rules.cmake
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the real tree breaks its folder rules:\n${errors}")
endif()

set(cases
  "session/tape.cpp|#include \"tools/sim/sim.h\""
  "engine/cycle.cpp|#include \"screen/screen.h\""
  "shell/main.cpp|  #  include \"tools/sim/sim.h\""
  "script/script.cpp|#include \"session/session.h\""
  "session/tape.cpp|#include <tools/sim/sim.h>"
  "view/board.cpp|# include <shell/windows.h>"
  "shell/main.cpp|#include \"bench/pads/virtualpad.c\""
  "bench/recording_bench.cpp|#include \"shell/frmgravitix.h\""
)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  file(REMOVE_RECURSE ${WORK}/tree)
  get_filename_component(folder ${file} DIRECTORY)
  file(WRITE ${WORK}/tree/${file} "${line}\nint x;\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK}/tree -DSTAMP=${WORK}/bad.stamp
                          -P ${SOURCE_DIR}/cmake/folder_rules.cmake
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(status EQUAL 0 OR NOT errors MATCHES "${file}")
    message(FATAL_ERROR "${file} with '${line}' passed the folder check:\n${errors}")
  endif()
endforeach()
