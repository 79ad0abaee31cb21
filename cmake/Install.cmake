# cmake --install lays out one self-contained folder: the binaries with cg/ and dat/ beside
# them, where the game looks for its data, and a desktop entry with its icon.
install(TARGETS qb qb-replay RUNTIME DESTINATION .)
install(DIRECTORY assets/cg assets/dat DESTINATION .)
install(FILES assets/qb.desktop assets/qb.svg DESTINATION share OPTIONAL)
