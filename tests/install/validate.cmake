# Runs the validator command VALIDATOR (a list: program and its options) on FILE.
list(POP_FRONT VALIDATOR program)
find_program(tool "${program}")
if(NOT tool)
  message("${program}: validator not installed, ${FILE} not checked")
  return()
endif()
execute_process(COMMAND "${tool}" ${VALIDATOR} "${FILE}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${program} rejects ${FILE} (${result})")
endif()
