# Run by `cmake --install`: writes the launcher entry with the full path of the
# installed program, under the prefix this install step uses (--prefix may name
# another one than the build was configured with), so that the menu starts the
# game from any prefix, also from ~/.local/bin before it is on PATH.
# DESTDIR, where a package is staged, is no part of that path: file(INSTALL)
# puts it in front of where the entry goes, as it does for every other file.
# Set by the install code: entryTemplate, entryWork, bindir, datadir.

# A relative prefix is taken from the folder the install runs in, as the other files' are.
function(under_prefix dir out)
  if(NOT IS_ABSOLUTE "${dir}")
    set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
  get_filename_component(dir "${dir}" ABSOLUTE)
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

# A string value of the entry: \ is written \\.
function(entry_string text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The program as the Exec key's first word: with a reserved character it is
# quoted, and in quotes " ` $ \ take a backslash; % is written %%.
function(exec_word path out)
  if(path MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" path "${path}")
    set(path "\"${path}\"")
  endif()
  string(REPLACE "%" "%%" path "${path}")
  entry_string("${path}" path)
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

under_prefix("${bindir}" programDir)
set(program "${programDir}/gravitix")
if(program MATCHES "[\n\r]" OR NOT IS_ABSOLUTE "${program}")
  message(FATAL_ERROR "no launcher entry can name the program as ${program}")
endif()
if(program MATCHES "%")
  message(WARNING "GLib's launcher, which GTK's and GNOME's menus use, starts no program "
    "whose path holds a per cent sign: ${program}")
endif()
entry_string("${program}" tryExec)
exec_word("${program}" exec)

# One work file for each destination, so that installs into two prefixes at
# once do not write each other's entry.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entry "${entryWork}/entry-${destination}/gravitix.desktop")
configure_file("${entryTemplate}" "${entry}" @ONLY)
under_prefix("${datadir}/applications" applications)
file(INSTALL DESTINATION "${applications}" TYPE FILE FILES "${entry}")
