# The installed programs, the game and gravitix-sim, and the game's speaker module
# carry no RPATH or RUNPATH: the libraries they link to are the system's, and a
# packager's checks reject a search path a program does not need.
find_program(readelf readelf)
if(NOT readelf)
  message("readelf: not installed, nothing checked")
  return()
endif()
set(faults "")
foreach(file bin/gravitix bin/gravitix-sim lib/gravitix/libgravitix-audio.so)
  execute_process(COMMAND "${readelf}" --dynamic "${PREFIX}/${file}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0 OR NOT output MATCHES "\\(NEEDED\\)")
    string(APPEND faults "  ${file}: not a dynamically linked file:\n${output}\n")
  elseif(output MATCHES "\\((RPATH|RUNPATH)\\)[^\n]*")
    string(APPEND faults "  ${file}: ${CMAKE_MATCH_0}\n")
  endif()
endforeach()
if(NOT faults STREQUAL "")
  message(FATAL_ERROR "installed in ${PREFIX}:\n${faults}")
endif()
