# The installed manual page in PREFIX: groff formats it without a warning, man
# shows it with its sections, it describes every option that the installed
# program's --help lists, and it names the other programs installed with it.
set(page "${PREFIX}/share/man/man6/gravitix.6")
find_program(groff groff)
find_program(man man)
if(NOT groff OR NOT man)
  message("groff or man: not installed, ${page} not checked")
  return()
endif()
set(faults "")

execute_process(COMMAND "${groff}" -man -Tutf8 -ww -z "${page}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
  string(APPEND faults "  groff (${result}):\n${output}\n")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env MANWIDTH=80 LC_ALL=C.UTF-8 "${man}" -l -P cat "${page}"
  RESULT_VARIABLE result OUTPUT_VARIABLE shown ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  string(APPEND faults "  man -l (${result}): ${errors}\n")
endif()
foreach(section NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES "SEE ALSO")
  if(NOT shown MATCHES "\n${section}\n")
    string(APPEND faults "  no section ${section}\n")
  endif()
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY "${PREFIX}/bin/gravitix" --help
  RESULT_VARIABLE result OUTPUT_VARIABLE help)
string(REGEX MATCHALL "--[a-z][-a-z]*" options "${help}")
if(NOT result EQUAL 0 OR options STREQUAL "")
  string(APPEND faults "  gravitix --help (${result}) lists no options:\n${help}\n")
endif()
foreach(option IN LISTS options)
  if(NOT shown MATCHES "\n       [^\n]*${option}")
    string(APPEND faults "  the page does not describe ${option}\n")
  endif()
endforeach()

# Every other program installed beside the game is named where the page points
# the reader onwards.
string(REGEX MATCH "\nSEE ALSO\n.*" seeAlso "${shown}")
file(GLOB programs RELATIVE "${PREFIX}/bin" "${PREFIX}/bin/*")
list(REMOVE_ITEM programs gravitix)
foreach(program IN LISTS programs)
  string(FIND "${seeAlso}" "${program} " at)
  if(at EQUAL -1)
    string(APPEND faults "  SEE ALSO does not name ${program}, installed beside the game\n")
  endif()
endforeach()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "${page}:\n${faults}")
endif()
