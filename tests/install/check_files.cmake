# Checks the installed tree in PREFIX: the game and gravitix-sim beside it, the
# game's launcher entry and description, the two programs' manual pages, its licence and its
# icons, each of its size and under the names the launcher entry gives.
# INSTALLED_PREFIX is where the tree is meant to be (PREFIX less a package's
# staging folder; PREFIX when not given); VERSION the project's version;
# METAINFO_ID and ICON_SIZES as built.
# With STRIPPED, the programs must carry no symbols or debugging information.
if(NOT DEFINED INSTALLED_PREFIX)
  set(INSTALLED_PREFIX "${PREFIX}")
endif()
set(entry "${PREFIX}/share/applications/gravitix.desktop")
set(metainfo "${PREFIX}/share/metainfo/${METAINFO_ID}.metainfo.xml")
set(manPage "${PREFIX}/share/man/man6/gravitix.6")
set(simManPage "${PREFIX}/share/man/man6/gravitix-sim.6")

set(faults "")
macro(fault text)
  string(APPEND faults "  ${text}\n")
endmacro()

foreach(file entry metainfo manPage simManPage)
  if(NOT EXISTS "${${file}}")
    message(FATAL_ERROR "not installed: ${${file}}")
  endif()
endforeach()

# The launcher starts the program by its full path where it is meant to be, so
# that it starts when that folder is not on PATH; the program is there.
set(program "${INSTALLED_PREFIX}/bin/gravitix")
file(STRINGS "${entry}" tryExecLine REGEX "^TryExec=")
file(STRINGS "${entry}" execLine REGEX "^Exec=")
file(STRINGS "${entry}" iconLine REGEX "^Icon=")
if(NOT tryExecLine STREQUAL "TryExec=${program}")
  fault("${entry}: '${tryExecLine}', not the program ${program}")
endif()
# A path with characters that the Exec key quotes is left to the launch test.
# The entry starts the game, then its actions: the best game, the interrupted one, the settings.
set(expectedExec "Exec=${program};Exec=${program} --replay best;Exec=${program} --resume;Exec=${program} --games;Exec=${program} --settings")
if(NOT program MATCHES "[ \t\"'\\\\><~|&;$*?#()`%]" AND NOT execLine STREQUAL expectedExec)
  fault("${entry}: '${execLine}', not the program ${program}")
endif()
# The headless driver goes beside the game, so that anyone can check a score.
set(programs gravitix gravitix-sim)
foreach(name IN LISTS programs)
  execute_process(COMMAND test -x "${PREFIX}/bin/${name}" RESULT_VARIABLE notExecutable)
  if(NOT notExecutable EQUAL 0)
    fault("no program ${name} in ${PREFIX}/bin")
  endif()
endforeach()

if(STRIPPED)
  find_program(readelf readelf)
  if(readelf)
    foreach(name IN LISTS programs)
      execute_process(COMMAND "${readelf}" --section-headers "${PREFIX}/bin/${name}" OUTPUT_VARIABLE sections)
      if(NOT sections MATCHES "\\.text" OR sections MATCHES "\\.(symtab|debug_info) ")
        fault("${PREFIX}/bin/${name} is not stripped")
      endif()
    endforeach()
  endif()
endif()

# The description names the launcher entry and the licences, and its newest
# release is this version.
file(READ "${metainfo}" description)
get_filename_component(entryName "${entry}" NAME)
foreach(expected
    "<launchable type=\"desktop-id\">${entryName}</launchable>"
    "<project_license>MIT</project_license>"
    "<metadata_license>CC0-1.0</metadata_license>")
  string(FIND "${description}" "${expected}" at)
  if(at EQUAL -1)
    fault("${metainfo} lacks ${expected}")
  endif()
endforeach()
string(REGEX MATCH "<release version=\"([^\"]*)\"" newest "${description}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  fault("${metainfo}: the newest release is '${CMAKE_MATCH_1}', not ${VERSION}")
endif()

foreach(page IN ITEMS "${manPage}" "${simManPage}")
  file(STRINGS "${page}" title REGEX "^\\.TH ")
  if(NOT title MATCHES "^\\.TH GRAVITIX(-SIM)? 6 [^ ]+ \"Gravitix ${VERSION}\"")
    fault("${page}: '${title}' is not version ${VERSION}'s page in section 6")
  endif()
endforeach()

if(NOT EXISTS "${PREFIX}/share/doc/gravitix/LICENSE")
  fault("no LICENSE in ${PREFIX}/share/doc/gravitix")
endif()

# A PNG opens with its signature and its header chunk, which gives width and height.
string(REGEX REPLACE "^Icon=" "" iconName "${iconLine}")
foreach(size IN LISTS ICON_SIZES)
  set(icon "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${iconName}.png")
  if(iconName STREQUAL "" OR NOT EXISTS "${icon}")
    fault("no icon ${icon}")
    continue()
  endif()
  file(READ "${icon}" head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 32 signature)
  string(SUBSTRING "${head}" 32 8 widthHex)
  string(SUBSTRING "${head}" 40 8 heightHex)
  if(NOT signature STREQUAL "89504e470d0a1a0a0000000d49484452")
    fault("${icon} is not a PNG")
    continue()
  endif()
  math(EXPR width "0x${widthHex}")
  math(EXPR height "0x${heightHex}")
  if(NOT width EQUAL size OR NOT height EQUAL size)
    fault("${icon} is ${width} x ${height}, not ${size} x ${size}")
  endif()
endforeach()
# The scalable one; the assets' tests compare its drawing with the PNGs'.
set(icon "${PREFIX}/share/icons/hicolor/scalable/apps/${iconName}.svg")
if(NOT EXISTS "${icon}")
  fault("no icon ${icon}")
else()
  file(READ "${icon}" svg)
  if(NOT svg MATCHES "<svg [^>]*viewBox=")
    fault("${icon} is not a scalable picture")
  endif()
endif()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "installed tree in ${PREFIX}:\n${faults}")
endif()
