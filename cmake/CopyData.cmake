# Copies assets/cg and assets/dat into the build tree and marks the tree as a build's. The
# game played from here keeps the player's files in the player's own folders, as the
# installed game does, so the shipped save file has no place here: a clean or a rebuild can
# never cost a save.
foreach(dir cg dat)
  file(GLOB files "${SRC}/${dir}/*")
  file(MAKE_DIRECTORY "${DST}/${dir}")
  foreach(f ${files})
    get_filename_component(name "${f}" NAME)
    if(NOT name STREQUAL "my.dat")
      file(COPY_FILE "${f}" "${DST}/${dir}/${name}" ONLY_IF_DIFFERENT)
    endif()
  endforeach()
endforeach()
# The mark the game looks for beside itself (kBuildTreeMark); copying the game out of the
# tree without it makes a portable copy.
set(mark "${DST}/qb-build-tree.txt")
set(text "This folder is a build of Q.B. The game played from here keeps the player's files\n\
in the player's own folders ($XDG_DATA_HOME/qb and $XDG_CONFIG_HOME/qb), never here.\n")
if(EXISTS "${mark}")
  file(READ "${mark}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${mark}" "${text}")
endif()
