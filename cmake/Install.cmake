# cmake --install lays out the game the way Linux games are installed: the programs in bin/,
# the pictures, sounds and names in share/qb/, a menu entry with its icon in every size the
# icon theme asks for, AppStream data and manual pages. The game finds its data from where its
# executable stands and keeps each player's files in the player's own data folder.
#
# With QB_PORTABLE_INSTALL the install is instead one self-contained folder, the binaries with
# cg/ and dat/ beside them, where the game also keeps its save file; installing again over a
# folder that is played from keeps the player's count of runs.
include(GNUInstallDirs)
option(QB_PORTABLE_INSTALL "Install one self-contained folder instead of the system layout" OFF)

if(QB_PORTABLE_INSTALL)
  install(TARGETS qb qb-replay RUNTIME DESTINATION .)
  install(DIRECTORY assets/cg DESTINATION .)
  install(DIRECTORY assets/dat DESTINATION . PATTERN "my.dat" EXCLUDE)
  install(FILES ${QB_JA_CATALOGUE} DESTINATION locale/ja/LC_MESSAGES)
  install(CODE "
    set(save \"\${CMAKE_INSTALL_PREFIX}/dat/my.dat\")
    if(NOT EXISTS \"\${save}\")
      file(INSTALL \"${CMAKE_SOURCE_DIR}/assets/dat/my.dat\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/dat\")
    endif()")
  return()
endif()

# Debian keeps games in /usr/games, which is on the PATH of every player's account: the
# package is built with QB_INSTALL_BINDIR=games. The data is found the same way from either
# folder, one step up and into share/qb.
set(QB_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where the programs are installed")
set(QB_SHARE ${CMAKE_INSTALL_DATADIR}/qb)
install(TARGETS qb qb-replay RUNTIME DESTINATION ${QB_INSTALL_BINDIR})
install(DIRECTORY assets/cg DESTINATION ${QB_SHARE})
# The shipped save file is the portable copy's; an installed game starts a player's count
# at 0 when the player has none yet.
install(DIRECTORY assets/dat DESTINATION ${QB_SHARE} PATTERN "my.dat" EXCLUDE)

install(FILES ${QB_JA_CATALOGUE} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/ja/LC_MESSAGES)
install(FILES assets/qb.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(QB_ICONS ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES assets/qb.svg DESTINATION ${QB_ICONS}/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES assets/icons/qb-${size}.png DESTINATION ${QB_ICONS}/${size}x${size}/apps
          RENAME qb.png)
endforeach()
install(FILES packaging/qb.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the package's changelog go compressed, as the system keeps them; -n leaves
# the time out of the archive, so a rebuild makes the same bytes.
set(QB_COMPRESSED "")
foreach(source packaging/qb.6 packaging/qb-replay.6 packaging/changelog)
  get_filename_component(name ${source} NAME)
  set(out ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/${source} > ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND QB_COMPRESSED ${out})
endforeach()
add_custom_target(qb_packaging ALL DEPENDS ${QB_COMPRESSED})
install(FILES ${CMAKE_BINARY_DIR}/packaging/qb.6.gz ${CMAKE_BINARY_DIR}/packaging/qb-replay.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
set(QB_DOC ${CMAKE_INSTALL_DATADIR}/doc/qb)
install(FILES packaging/copyright DESTINATION ${QB_DOC})
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${QB_DOC})

# make package: a Debian package of the system layout under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qb)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Q.B. developers <qb@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small Japanese questionnaire adventure")
# The summary is the package's first description line; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Q.B. walks a hero through sixty questions in one window, played with
the mouse or the keyboard. Every answer quietly moves the hero's level, HP
and eleven statistics, and road events and short battles interrupt the
questionnaire on the way, until the run ends in a clear or a game over.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries come from what the binaries link; the Japanese face the game draws its text in
# is read at run time, so its package is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
include(CPack)
