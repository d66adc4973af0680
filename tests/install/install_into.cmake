# Installs the build in BUILD_DIR into PREFIX, emptied first so that nothing of
# an earlier run is left there. With STAGE, as a distribution's package is
# built: into DESTDIR=STAGE, stripped of debugging information.
# It installs the component that is all of the game, so that the manifest it
# leaves is install_manifest_gravitix.txt and the player's install_manifest.txt,
# the list of their own copy's files, is left alone.
set(options --component gravitix --prefix "${PREFIX}")
if(DEFINED STAGE)
  file(REMOVE_RECURSE "${STAGE}")
  set(environment "DESTDIR=${STAGE}")
  list(APPEND options --strip)
else()
  file(REMOVE_RECURSE "${PREFIX}")
  set(environment "")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${environment} "${CMAKE_COMMAND}" --install "${BUILD_DIR}" ${options}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()
