# cmake --install lays out one self-contained folder: the binaries with cg/ and dat/ beside
# them, where the game looks for its data, and a desktop entry with its icon. Installing
# again over a folder that is played from keeps the player's count of runs.
install(TARGETS qb qb-replay RUNTIME DESTINATION .)
install(DIRECTORY assets/cg DESTINATION .)
install(DIRECTORY assets/dat DESTINATION . PATTERN "my.dat" EXCLUDE)
install(CODE "
  set(save \"\${CMAKE_INSTALL_PREFIX}/dat/my.dat\")
  if(NOT EXISTS \"\${save}\")
    file(INSTALL \"${CMAKE_SOURCE_DIR}/assets/dat/my.dat\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/dat\")
  endif()")
install(FILES assets/qb.desktop assets/qb.svg DESTINATION share)
