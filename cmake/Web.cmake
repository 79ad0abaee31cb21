# The browser's build: the page (qb.js, qb.wasm and the files it fetches) and qb-replay.js,
# the replay driver for node, in one static folder that any web server can serve as it is.

# The browser's own process (no signals, the page's folder) in place of the desktop's.
target_sources(qb_platform_core PRIVATE src/platform/web/Process.cpp)
set_source_files_properties(src/platform/core/Process.cpp PROPERTIES HEADER_FILE_ONLY ON)

set(QB_WEB_LINK
  -sALLOW_MEMORY_GROWTH=1
  # node 18 and newer cannot wait for a module compiled in the background.
  -sWASM_ASYNC_COMPILATION=0
  --js-library ${CMAKE_SOURCE_DIR}/src/platform/web/Process.js)

# qb-replay.js: the native driver's arguments, output, statuses and files, on the real file
# system under node.
target_link_options(qb-replay PRIVATE ${QB_WEB_LINK} -sNODERAWFS=1 -sEXIT_RUNTIME=1
                    -sENVIRONMENT=node
                    --pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/NodeStandardInput.js)

# The data beside the programs, as beside the native ones: the pictures, sounds and names,
# the catalogue of the messages, and the font cut to the characters used.
find_program(QB_MSGFMT msgfmt REQUIRED)
find_program(QB_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(QB_FC_MATCH fc-match REQUIRED)
execute_process(COMMAND ${QB_FC_MATCH} -f "%{file}" "IPAPGothic"
                OUTPUT_VARIABLE QB_WEB_FULL_FONT OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT QB_WEB_FULL_FONT MATCHES "ipagp\\.ttf$")
  message(FATAL_ERROR "The page's font is cut from IPAPGothic (fonts-ipafont-gothic), "
                      "which fontconfig does not find: ${QB_WEB_FULL_FONT}")
endif()
file(GLOB_RECURSE QB_WEB_TEXT_SOURCES CONFIGURE_DEPENDS src/*.cpp src/*.h)
set(QB_WEB_FONT ${CMAKE_BINARY_DIR}/fonts/qb.ttf)
add_custom_command(OUTPUT ${QB_WEB_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
  COMMAND ${QB_PYTHON} ${CMAKE_SOURCE_DIR}/web/cut-font.py ${QB_WEB_FULL_FONT} ${QB_WEB_FONT}
          ${CMAKE_SOURCE_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/cut-font.py ${CMAKE_SOURCE_DIR}/po/ja.po
          ${CMAKE_SOURCE_DIR}/assets/dat/name.dat ${QB_WEB_TEXT_SOURCES}
  COMMENT "Cutting the font to the characters the game and its messages use")
set(QB_JA_CATALOGUE ${CMAKE_BINARY_DIR}/locale/ja/LC_MESSAGES/qb.mo)
add_custom_command(OUTPUT ${QB_JA_CATALOGUE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/ja/LC_MESSAGES
  COMMAND ${QB_MSGFMT} --check -o ${QB_JA_CATALOGUE} ${CMAKE_SOURCE_DIR}/po/ja.po
  DEPENDS ${CMAKE_SOURCE_DIR}/po/ja.po
  COMMENT "Building the Japanese catalogue of the program's messages")
add_custom_target(qb_web_data ALL DEPENDS ${QB_WEB_FONT} ${QB_JA_CATALOGUE}
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/assets -DDST=${CMAKE_BINARY_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/CopyData.cmake)
add_dependencies(qb-replay qb_web_data)
