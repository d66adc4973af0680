# Runs the validator command VALIDATOR (a list: program and its options) on
# FILE. A failure fails the test, and so does any line of its output that
# matches ISSUES: a validator may pass a file and still report on it.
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
if(output MATCHES "${ISSUES}")
  message(FATAL_ERROR "${program} reports on ${FILE}")
endif()
