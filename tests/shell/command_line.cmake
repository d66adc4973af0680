# Runs the program GAME as over ssh without a display: --version, --help and a
# mistake answer at once, before the QApplication, which would need one.
# VERSION is the project's version.
set(faults "")

function(run_game expectedStatus)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
      "${GAME}" ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT status STREQUAL expectedStatus)
    string(APPEND faults "  gravitix ${ARGN}: status ${status}, not ${expectedStatus}; it printed:\n${out}${err}\n")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

run_game(0 --version)
if(NOT out STREQUAL "gravitix ${VERSION}\n" OR NOT err STREQUAL "")
  string(APPEND faults "  --version printed '${out}' and '${err}', not 'gravitix ${VERSION}'\n")
endif()

run_game(0 --help)
foreach(option "-h, --help" "-v, --version")
  string(FIND "${out}" "  ${option}  " at)
  if(at EQUAL -1)
    string(APPEND faults "  --help does not list ${option}:\n${out}\n")
  endif()
endforeach()
if(NOT err STREQUAL "")
  string(APPEND faults "  --help printed '${err}' on standard error\n")
endif()

run_game(2 --no-such-option)
string(REGEX MATCHALL "\n" breaks "${err}")
list(LENGTH breaks lines)
if(NOT out STREQUAL "" OR NOT lines EQUAL 1 OR NOT err MATCHES "'no-such-option'")
  string(APPEND faults "  an unknown option printed '${out}' and '${err}', not one line naming it on standard error\n")
endif()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "${GAME}:\n${faults}")
endif()
