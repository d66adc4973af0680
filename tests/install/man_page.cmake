# The installed manual pages in PREFIX, the game's and gravitix-sim's: groff
# formats each without a warning, man shows it with its sections, it describes
# every option that its installed program's --help lists, and it names the
# other programs installed with it.
find_program(groff groff)
find_program(man man)
if(NOT groff OR NOT man)
  message("groff or man: not installed, the manual pages not checked")
  return()
endif()
set(faults "")

# Each program installed has its page, in section 6 with the game's.
foreach(program gravitix gravitix-sim)
  set(page "${PREFIX}/share/man/man6/${program}.6")
  if(NOT EXISTS "${page}")
    string(APPEND faults "  ${page}: not installed\n")
    continue()
  endif()
  set(sections NAME SYNOPSIS DESCRIPTION OPTIONS FILES "SEE ALSO")
  if(program STREQUAL "gravitix")
    list(APPEND sections KEYS)
  endif()

  execute_process(COMMAND "${groff}" -man -Tutf8 -ww -z "${page}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    string(APPEND faults "  ${page}: groff (${result}):\n${output}\n")
  endif()

  execute_process(COMMAND "${CMAKE_COMMAND}" -E env MANWIDTH=80 LC_ALL=C.UTF-8 "${man}" -l -P cat "${page}"
    RESULT_VARIABLE result OUTPUT_VARIABLE shown ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    string(APPEND faults "  ${page}: man -l (${result}): ${errors}\n")
  endif()
  foreach(section IN LISTS sections)
    if(NOT shown MATCHES "\n${section}\n")
      string(APPEND faults "  ${page}: no section ${section}\n")
    endif()
  endforeach()

  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY "${PREFIX}/bin/${program}" --help
    RESULT_VARIABLE result OUTPUT_VARIABLE help)
  string(REGEX MATCHALL "--[a-z][-a-z]*" options "${help}")
  if(NOT result EQUAL 0 OR options STREQUAL "")
    string(APPEND faults "  ${page}: ${program} --help (${result}) lists no options:\n${help}\n")
  endif()
  foreach(option IN LISTS options)
    if(NOT shown MATCHES "\n       [^\n]*${option}")
      string(APPEND faults "  ${page}: the page does not describe ${option}\n")
    endif()
  endforeach()

  # Every other program installed beside the game is named where the page points
  # the reader onwards.
  string(REGEX MATCH "\nSEE ALSO\n.*" seeAlso "${shown}")
  file(GLOB others RELATIVE "${PREFIX}/bin" "${PREFIX}/bin/*")
  list(REMOVE_ITEM others ${program})
  foreach(other IN LISTS others)
    string(REGEX MATCH "${other}[ (]" named "${seeAlso}")
    if(NOT named)
      string(APPEND faults "  ${page}: SEE ALSO does not name ${other}, installed beside ${program}\n")
    endif()
  endforeach()
endforeach()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "the manual pages:\n${faults}")
endif()
