# Runs gravitix-sim on one script and compares its trace, its error text and
# its exit code with the expected ones.
#   cmake -DSIM=... -DSCRIPT=x.gxs -DEXPECTED=x.out -DCODE=0 [-DERRORS=x.err] -DACTUAL=dir -P run_golden.cmake
execute_process(COMMAND ${SIM} ${SCRIPT}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
get_filename_component(name ${SCRIPT} NAME_WE)
file(WRITE ${ACTUAL}/${name}.out "${out}")
file(READ ${EXPECTED} want)
set(failed FALSE)
if(NOT out STREQUAL want)
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL}/${name}.out)
  message(SEND_ERROR "${name}: the trace differs from ${EXPECTED}")
endif()
if(NOT code STREQUAL CODE)
  message(SEND_ERROR "${name}: exit code ${code}, expected ${CODE}")
endif()
if(DEFINED ERRORS)
  file(READ ${ERRORS} wantErrors)
else()
  set(wantErrors "")
endif()
if(NOT err STREQUAL wantErrors)
  message(SEND_ERROR "${name}: standard error was \"${err}\", expected \"${wantErrors}\"")
endif()
