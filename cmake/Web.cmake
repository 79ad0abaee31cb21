# The browser's build: the page (qb.js, qb.wasm and the files it fetches) and qb-replay.js,
# the replay driver for node, in one static folder that any web server can serve as it is.

# The browser's own process (no signals, the page's folder) in place of the desktop's.
target_sources(qb_platform_core PRIVATE src/platform/web/Process.cpp
               src/platform/web/WebMessages.cpp)
set_source_files_properties(src/platform/core/Process.cpp src/platform/core/GettextMessages.cpp
                            PROPERTIES HEADER_FILE_ONLY ON)

set(QB_WEB_LINK
  -sALLOW_MEMORY_GROWTH=1
  # node 18 and newer cannot wait for a module compiled in the background.
  -sWASM_ASYNC_COMPILATION=0
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/web/Process.js")

# qb-replay.js: the native driver's arguments, output, statuses and files, on the real file
# system under node.
target_link_options(qb-replay PRIVATE ${QB_WEB_LINK} -sNODERAWFS=1 -sEXIT_RUNTIME=1
                    -sENVIRONMENT=node
                    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/NodeStandardInput.js")

# The programs and everything the page fetches go into one folder of their own (make web:
# build-web/), which holds nothing else, so that it can be served as it is.
set(QB_WEB_OUTPUT "${CMAKE_BINARY_DIR}" CACHE PATH "The folder the page and qb-replay.js are built into")
set_target_properties(qb-replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QB_WEB_OUTPUT})

# The data beside the programs, as beside the native ones: the pictures, sounds and names,
# the catalogue of the messages, and the font cut to the characters used.
include(cmake/Catalogue.cmake)
find_program(QB_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(QB_FC_MATCH fc-match REQUIRED)
execute_process(COMMAND ${QB_FC_MATCH} -f "%{file}" "IPAPGothic"
                OUTPUT_VARIABLE QB_WEB_FULL_FONT OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT QB_WEB_FULL_FONT MATCHES "ipagp\\.ttf$")
  message(FATAL_ERROR "The page's font is cut from IPAPGothic (fonts-ipafont-gothic), "
                      "which fontconfig does not find: ${QB_WEB_FULL_FONT}")
endif()
file(GLOB_RECURSE QB_WEB_TEXT_SOURCES CONFIGURE_DEPENDS src/*.cpp src/*.h)
set(QB_WEB_FONT ${QB_WEB_OUTPUT}/fonts/qb.ttf)
add_custom_command(OUTPUT ${QB_WEB_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QB_WEB_OUTPUT}/fonts
  COMMAND ${QB_PYTHON} ${CMAKE_SOURCE_DIR}/web/cut-font.py ${QB_WEB_FULL_FONT} ${QB_WEB_FONT}
          ${CMAKE_SOURCE_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/cut-font.py ${CMAKE_SOURCE_DIR}/po/ja.po
          ${CMAKE_SOURCE_DIR}/assets/dat/name.dat ${QB_WEB_TEXT_SOURCES}
  COMMENT "Cutting the font to the characters the game and its messages use")
qb_japanese_catalogue(${QB_WEB_OUTPUT})
add_custom_target(qb_web_data ALL DEPENDS ${QB_WEB_FONT} ${QB_JA_CATALOGUE}
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/assets -DDST=${QB_WEB_OUTPUT}
          -P ${CMAKE_SOURCE_DIR}/cmake/CopyData.cmake)
add_dependencies(qb-replay qb_web_data)

# The page: the program (qb.js, qb.wasm) on the page's platform, and the page's own files. The
# program pauses only where it waits for the page (input, a save reaching the storage), which
# Asyncify lets it do in the middle of the game's code, a box's modal loop included.
file(GLOB QB_PLATFORM_WEB CONFIGURE_DEPENDS src/platform/web/*.cpp)
list(FILTER QB_PLATFORM_WEB EXCLUDE REGEX ".*/(Process|WebMessages)\\.cpp$")
add_library(qb_page_objects OBJECT src/WebMain.cpp src/shell/MessageLoop.cpp src/shell/Startup.cpp
            ${QB_PLATFORM_WEB})
target_link_libraries(qb_page_objects PRIVATE qb_game qb_platform_core)
set(QB_PAGE_LINK ${QB_WEB_LINK}
  -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=[qb_page_wait,qb_storage_written,qb_page_tab_refused]" -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE=1 -sEXPORT_NAME=QB -sENVIRONMENT=web -sEXIT_RUNTIME=1
  "-sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString]"
  "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_qb_utf8_from_sjis]"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/web/Page.js")
set(QB_PAGE_LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/Page.js
    ${CMAKE_SOURCE_DIR}/src/platform/web/Process.js)

# Linked twice. Asyncify instruments every function that makes an indirect call, FreeType's
# nearly all, though none of them ever waits; they are listed for it to leave alone
# (web/asyncify-remove.py says which and why), and it warns about every name on such a list
# the program does not hold. The first link, the same program with every function instrumented,
# only names the functions the program holds (its symbol map), kept in the build's own folder.
add_executable(qb_asyncify_names $<TARGET_OBJECTS:qb_page_objects>)
target_link_libraries(qb_asyncify_names PRIVATE qb_game qb_platform_core)
set(QB_ASYNCIFY_NAMES_DIR ${CMAKE_BINARY_DIR}/asyncify-names)
set_target_properties(qb_asyncify_names PROPERTIES OUTPUT_NAME qb
                      RUNTIME_OUTPUT_DIRECTORY ${QB_ASYNCIFY_NAMES_DIR})
target_link_options(qb_asyncify_names PRIVATE ${QB_PAGE_LINK} --emit-symbol-map)
set_property(TARGET qb_asyncify_names APPEND PROPERTY LINK_DEPENDS ${QB_PAGE_LINK_DEPENDS})
set(QB_ASYNCIFY_REMOVE ${CMAKE_BINARY_DIR}/qb-asyncify-remove.txt)
# FreeType's archive holds WebAssembly objects, which only LLVM's nm reads: emscripten's own,
# not whichever nm CMake finds first (binutils' reads none of them and still succeeds).
find_program(QB_WASM_NM emnm HINTS ${EMSCRIPTEN_ROOT_PATH} REQUIRED)
add_custom_command(OUTPUT ${QB_ASYNCIFY_REMOVE}
  COMMAND ${QB_PYTHON} ${CMAKE_SOURCE_DIR}/web/asyncify-remove.py ${QB_WASM_NM}
          ${QB_WEB_FREETYPE}/lib/libfreetype.a ${QB_ASYNCIFY_NAMES_DIR}/qb.js.symbols
          ${QB_ASYNCIFY_REMOVE}
  DEPENDS qb_asyncify_names ${CMAKE_SOURCE_DIR}/web/asyncify-remove.py
  COMMENT "Listing the functions that never wait for Asyncify to leave alone")
add_custom_target(qb_asyncify_remove DEPENDS ${QB_ASYNCIFY_REMOVE})

add_executable(qb $<TARGET_OBJECTS:qb_page_objects>)
target_link_libraries(qb PRIVATE qb_game qb_platform_core)
set_target_properties(qb PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QB_WEB_OUTPUT})
target_link_options(qb PRIVATE ${QB_PAGE_LINK} "-sASYNCIFY_REMOVE=@${QB_ASYNCIFY_REMOVE}")
set_property(TARGET qb APPEND PROPERTY LINK_DEPENDS ${QB_PAGE_LINK_DEPENDS} ${QB_ASYNCIFY_REMOVE})
add_dependencies(qb qb_web_data qb_asyncify_remove)

# The page's own files, the list of the data it fetches, and a compressed copy of everything
# it fetches beside each file (gzip and brotli), which a server may send instead.
set(QB_WEB_PAGE_FILES index.html qb-page.js qb-page.css)
set(QB_WEB_STAMP ${CMAKE_BINARY_DIR}/web-page.stamp)
add_custom_command(OUTPUT ${QB_WEB_STAMP}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QB_WEB_PAGE_FILES} ${QB_WEB_OUTPUT}
  COMMAND sh ${CMAKE_SOURCE_DIR}/web/finish.sh ${QB_WEB_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${QB_WEB_STAMP}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/web
  DEPENDS qb qb-replay qb_web_data ${CMAKE_SOURCE_DIR}/web/finish.sh
          ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/qb-page.js
          ${CMAKE_SOURCE_DIR}/web/qb-page.css
  COMMENT "Placing the page, the list of its data and their compressed copies")
add_custom_target(qb_web_page ALL DEPENDS ${QB_WEB_STAMP})
