# Runs the program GAME as over ssh without a display: --version, --help and a
# mistake answer at once, before the QApplication, which would need one, and
# the game itself says in one line that it has nowhere to show its windows.
# VERSION is the project's version; WORK a folder of the test's own, for the
# game's home and runtime folders.
set(faults "")

file(REMOVE_RECURSE "${WORK}")
foreach(folder home config data run)
  file(MAKE_DIRECTORY "${WORK}/${folder}")
endforeach()
# An empty runtime folder: no Wayland socket waits there under its default name.
file(CHMOD "${WORK}/run" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

function(run_game expectedStatus)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=WAYLAND_SOCKET
      --unset=QT_QPA_PLATFORM "HOME=${WORK}/home" "XDG_CONFIG_HOME=${WORK}/config" "XDG_DATA_HOME=${WORK}/data"
      "XDG_RUNTIME_DIR=${WORK}/run" "${GAME}" ${ARGN}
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

# The game, not Qt, says why it cannot start: one line, before Qt's abort
# ("could not connect to display ... Reinstalling the application may fix this problem").
run_game(1)
string(REGEX MATCHALL "\n" breaks "${err}")
list(LENGTH breaks lines)
if(NOT out STREQUAL "" OR NOT lines EQUAL 1 OR NOT err MATCHES "^gravitix: [^\n]*no display")
  string(APPEND faults "  without a display it printed '${out}' and '${err}', not one line saying there is no display\n")
endif()

# The table is verified without a display: an empty table has nothing to verify;
# a taken place without a recording is told, and fails.
run_game(0 --verify-table)
if(NOT out STREQUAL "" OR NOT err STREQUAL "")
  string(APPEND faults "  --verify-table of an empty table printed '${out}' and '${err}'\n")
endif()
file(MAKE_DIRECTORY "${WORK}/config/GRVX/Gravitix")
set(prefs "")
foreach(value 1 1 1 1 1 1 1 1 0 1 0 1 1 0 1 2)
  string(APPEND prefs " ${value} \r\n")
endforeach()
string(APPEND prefs "Ann\r\n")
foreach(place RANGE 2 10)
  string(APPEND prefs " \r\n")
endforeach()
string(APPEND prefs " 1234 \r\n")
foreach(place RANGE 2 10)
  string(APPEND prefs " 0 \r\n")
endforeach()
file(WRITE "${WORK}/config/GRVX/Gravitix/Gravitix.PRF" "${prefs}")
run_game(1 --verify-table)
if(NOT out STREQUAL "1\tAnn\t1234\tno recording\n")
  string(APPEND faults "  --verify-table of a place without a recording printed '${out}' and '${err}'\n")
endif()

# A replay written as a picture needs no display; a damaged recording exits 2
# with its line, a picture that cannot be written exits 1 with the reason, and
# neither leaves a file behind.
file(WRITE "${WORK}/good.gxs" "seed 7\nat 0\nnew\nticks 30\nat 900\nkey 32\n")
file(WRITE "${WORK}/bad.gxs" "seed 7\nat 0\nnew\nkey 999\n")
run_game(0 --export "${WORK}/good.gxs" "${WORK}/good.gif")
if(NOT EXISTS "${WORK}/good.gif")
  string(APPEND faults "  --export wrote no picture: '${err}'\n")
endif()
run_game(2 --export "${WORK}/bad.gxs" "${WORK}/bad.gif")
if(EXISTS "${WORK}/bad.gif" OR NOT err MATCHES "line 4")
  string(APPEND faults "  --export of a damaged recording printed '${err}' or left a picture\n")
endif()
run_game(1 --export "${WORK}/good.gxs" "${WORK}/no such folder/out.gif")
file(GLOB left "${WORK}/no such folder*")
if(left OR NOT err MATCHES "cannot write")
  string(APPEND faults "  --export to a folder that is not there printed '${err}' or left '${left}'\n")
endif()

# The picture never goes over the recording it shows, even when told to
# replace what is there; a file there already is replaced only with --force;
# a full device says so. Each is refused before the replay is drawn.
run_game(1 --export "${WORK}/good.gxs" "${WORK}/good.gxs" --force)
file(READ "${WORK}/good.gxs" recording)
if(NOT err MATCHES "cannot write [^\n]*good.gxs: it is the recording being exported\n$" OR NOT recording MATCHES "^seed 7\n")
  string(APPEND faults "  --export over its own recording printed '${err}' and left '${recording}'\n")
endif()
file(WRITE "${WORK}/mine.gif" "a picture of my own")
run_game(1 --export "${WORK}/good.gxs" "${WORK}/mine.gif")
file(READ "${WORK}/mine.gif" picture)
if(NOT err MATCHES "mine.gif: the file exists \\(--force replaces it\\)\n$" OR NOT picture STREQUAL "a picture of my own")
  string(APPEND faults "  --export over a file without --force printed '${err}' and left '${picture}'\n")
endif()
run_game(0 --export "${WORK}/good.gxs" "${WORK}/mine.gif" --force)
file(READ "${WORK}/mine.gif" picture LIMIT 6 HEX)
if(NOT picture STREQUAL "474946383961")
  string(APPEND faults "  --export --force did not replace the file: '${err}'\n")
endif()
run_game(1 --export "${WORK}/good.gxs" /dev/full)
if(NOT err MATCHES "cannot write /dev/full: No space left on device\n$")
  string(APPEND faults "  --export to /dev/full printed '${err}'\n")
endif()
run_game(2 --force)
if(NOT err MATCHES "--force needs --export")
  string(APPEND faults "  --force alone printed '${err}'\n")
endif()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "${GAME}:\n${faults}")
endif()
