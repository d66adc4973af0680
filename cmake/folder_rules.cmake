# Checks that every source file of the product includes only the folders its
# own folder may use; run by the build (cmake -P), with SOURCE_DIR and STAMP.
# The engine sees nothing else; the script language and the screen sit on the
# engine; the session may not see windows; nothing of the product includes
# tools/ or bench/, which are programs on top of it. An include names a folder
# of the tree whether it is written "folder/..." or <folder/...>; a system
# header (<QString>, <linux/input.h>) names none of the tree's folders.
set(rules
  "engine:engine"
  "script:engine,script"
  "screen:engine,screen"
  "prefs:engine,prefs"
  "session:engine,prefs,screen,script,session"
  "view:assets,screen,view"
  "movie:movie"
  "shell:engine,movie,prefs,screen,script,session,shell,view"
  "bench:bench,engine,prefs,screen,script,session,tests"
)
set(treeFolders assets bench engine movie prefs screen script session shell tests tools view)
set(problems "")
foreach(rule IN LISTS rules)
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 allowed)
  string(REPLACE "," ";" allowed "${allowed}")
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp"
       "${SOURCE_DIR}/${folder}/*.c")
  foreach(source IN LISTS sources)
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">/]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">/]+)/.*$" "\\1" used "${line}")
      list(FIND treeFolders "${used}" ofTree)
      list(FIND allowed "${used}" found)
      if(ofTree GREATER_EQUAL 0 AND found LESS 0)
        string(STRIP "${line}" line)
        string(APPEND problems "  ${source}: ${line} (${folder}/ may include only ${allowed})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(problems)
  string(REPLACE ";" ", " problems "${problems}")
  message(FATAL_ERROR "A folder includes what it may not:\n${problems}")
endif()
get_filename_component(stampDir "${STAMP}" DIRECTORY)
file(MAKE_DIRECTORY "${stampDir}")
file(TOUCH "${STAMP}")
