# Checks the installed tree in PREFIX: the program, its launcher entry and
# description, its licence and its icons, each of its size and under the names
# the launcher entry gives.
set(faults "")
macro(fault text)
  string(APPEND faults "  ${text}\n")
endmacro()

foreach(file DESKTOP_ENTRY METAINFO)
  if(NOT EXISTS "${${file}}")
    message(FATAL_ERROR "not installed: ${${file}}")
  endif()
endforeach()

# The launcher starts the installed program by name and shows the installed icon.
file(STRINGS "${DESKTOP_ENTRY}" execLine REGEX "^Exec=")
file(STRINGS "${DESKTOP_ENTRY}" iconLine REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" program "${execLine}")
string(REGEX REPLACE "^Icon=" "" iconName "${iconLine}")
execute_process(COMMAND test -x "${PREFIX}/bin/${program}" RESULT_VARIABLE notExecutable)
if(program STREQUAL "" OR NOT notExecutable EQUAL 0)
  fault("no program '${program}' in ${PREFIX}/bin")
endif()

# The description names the launcher entry and the licences.
file(READ "${METAINFO}" description)
get_filename_component(entryName "${DESKTOP_ENTRY}" NAME)
foreach(expected
    "<launchable type=\"desktop-id\">${entryName}</launchable>"
    "<project_license>MIT</project_license>"
    "<metadata_license>CC0-1.0</metadata_license>")
  string(FIND "${description}" "${expected}" at)
  if(at EQUAL -1)
    fault("${METAINFO} lacks ${expected}")
  endif()
endforeach()

if(NOT EXISTS "${PREFIX}/share/doc/gravitix/LICENSE")
  fault("no LICENSE in ${PREFIX}/share/doc/gravitix")
endif()

# A PNG opens with its signature and its header chunk, which gives width and height.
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

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "installed tree in ${PREFIX}:\n${faults}")
endif()
