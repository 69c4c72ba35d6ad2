# The game as a web page (included by apps/longshot in the browser build), in LONGSHOT_PAGE_DIR:
#   index.html, page.js              the page: the canvas, the loading bar, the rotate notice
#   longshot.js, longshot.wasm       the module
#   longshot.data, longshot.data.js  the data, laid out as an installed tree under /usr (see below)
# scripts/web builds it into build-web/ (its CMake tree in build-web/tree).
set(LONGSHOT_PAGE_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "Where the browser build puts the page and its files")
set_target_properties(longshot PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LONGSHOT_PAGE_DIR})

set(LONGSHOT_HOST_ASSETS "" CACHE PATH "The generated data (ui/atlas.*, Sounds/, Data/Credits.json) of a desktop build: <build>/assets")
set(generated ${LONGSHOT_HOST_ASSETS}/ui/atlas.json ${LONGSHOT_HOST_ASSETS}/ui/atlas.png
              ${LONGSHOT_HOST_ASSETS}/Sounds/sounds.json ${LONGSHOT_HOST_ASSETS}/Data/Credits.json)
foreach(file ${generated})
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "LONGSHOT_HOST_ASSETS=${LONGSHOT_HOST_ASSETS} does not hold a desktop build's atlas, sounds "
                        "and credits: no ${file} (scripts/web builds them first)")
  endif()
endforeach()

set(web_dir ${LONGSHOT_SOURCE_ROOT}/web)
target_sources(longshot PRIVATE ${LONGSHOT_SOURCE_ROOT}/cmake/web/no-processes.c)
longshot_web_program(longshot PRE_JS ${web_dir}/persist.js ${web_dir}/longshot/pre.js)
target_link_options(
  longshot PRIVATE
  # The page caps the drawable's pixels a point (library.js).
  "SHELL:--js-library ${web_dir}/longshot/library.js"
  # The data comes from its own file and loader (below), which need the file system.
  "SHELL:-s FORCE_FILESYSTEM=1"
  # A 1 MB stack is emscripten's default from 3.1.27 on; the game's deepest frames (the scene's
  # build, the physics step) need far less, and 3.1.6's 5 MB only take memory.
  "SHELL:-s TOTAL_STACK=1048576"
  "SHELL:-s INITIAL_MEMORY=67108864")
set_property(TARGET longshot APPEND PROPERTY LINK_DEPENDS ${web_dir}/longshot/library.js)

# The data file: the authored assets less the atlas's SVG sources, the desktop build's generated
# ones and the interface's two fonts, at the paths an installed game has (the program "lives" in
# /usr/bin, engine/scene/DataFolders), so nothing looks for its files differently in the browser.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(fonts /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf
          /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
file(GLOB_RECURSE authored CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
list(FILTER authored EXCLUDE REGEX "\\.svg$")
set(packed_args --preload ${PROJECT_SOURCE_DIR}/assets@/usr/share/longshot ${LONGSHOT_HOST_ASSETS}@/usr/share/longshot)
foreach(font ${fonts})
  list(APPEND packed_args ${font}@${font})
endforeach()
set(data ${LONGSHOT_PAGE_DIR}/longshot.data)
add_custom_command(
  OUTPUT ${data} ${data}.js
  COMMAND ${CMAKE_COMMAND} -E env "NODE_PATH=$ENV{NODE_PATH}" ${Python3_EXECUTABLE}
          ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${data} ${packed_args} --exclude "*.svg"
          --js-output=${data}.js --no-node
  DEPENDS ${authored} ${fonts} ${generated}
  COMMENT "Packing the game's data for the browser"
  VERBATIM)

# The page: its script gets the module's and the data's sizes (for the loading bar).
set(page ${LONGSHOT_PAGE_DIR}/index.html ${LONGSHOT_PAGE_DIR}/page.js)
add_custom_command(
  OUTPUT ${LONGSHOT_PAGE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/longshot/index.html ${LONGSHOT_PAGE_DIR}/index.html
  DEPENDS ${web_dir}/longshot/index.html
  VERBATIM)
add_custom_command(
  OUTPUT ${LONGSHOT_PAGE_DIR}/page.js
  COMMAND ${CMAKE_COMMAND} -DIN=${web_dir}/longshot/page.js -DOUT=${LONGSHOT_PAGE_DIR}/page.js
          -DWASM=${LONGSHOT_PAGE_DIR}/longshot.wasm -DDATA=${data} -P ${LONGSHOT_SOURCE_ROOT}/cmake/web/PageSizes.cmake
  DEPENDS ${web_dir}/longshot/page.js ${LONGSHOT_SOURCE_ROOT}/cmake/web/PageSizes.cmake $<TARGET_FILE:longshot> ${data}
  VERBATIM)
add_custom_target(longshot_data ALL DEPENDS ${data} ${data}.js)
add_custom_target(longshot_page ALL DEPENDS ${page})
add_dependencies(longshot_page longshot longshot_data)
