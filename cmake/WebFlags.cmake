# The compiler's settings of the browser's build (emcmake): the game's errors are exceptions,
# which WebAssembly carries only when asked to, at compiling and at linking.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The font is the one the page brings, cut to the characters the game and its messages use,
# in fonts/ beside the programs (the page's folder, and qb-replay.js's own).
set(QB_FONT_FILE "fonts/qb.ttf" CACHE STRING "" FORCE)
# FreeType built for WebAssembly by scripts/web-freetype.sh, found through its pkg-config file;
# its library is outside emscripten's own folders, where CMake would otherwise look alone.
set(QB_WEB_FREETYPE "" CACHE PATH "FreeType built for WebAssembly (scripts/web-freetype.sh)")
if(NOT EXISTS "${QB_WEB_FREETYPE}/lib/pkgconfig/freetype2.pc")
  message(FATAL_ERROR "No FreeType for WebAssembly in QB_WEB_FREETYPE='${QB_WEB_FREETYPE}': "
                      "scripts/install-deps.sh --web builds it")
endif()
set(ENV{PKG_CONFIG_PATH} "${QB_WEB_FREETYPE}/lib/pkgconfig")
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
