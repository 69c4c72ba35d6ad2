# The WebAssembly build's libraries: the prefix that scripts/web-deps builds from Debian's source
# packages, under the same target names cmake/Dependencies.cmake gives the desktop build, so a
# library links the same way in both. Configure with Debian's emscripten:
#
#   emcmake cmake -S DIR -B build-web -DLONGSHOT_WEB_PREFIX="$(scripts/web-deps)"
#
# Without LONGSHOT_WEB_PREFIX this runs scripts/web-deps itself (a no-op once its cache is warm).
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/Web.cmake is for the WebAssembly build: configure with emcmake (see scripts/web)")
endif()

get_filename_component(LONGSHOT_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

set(LONGSHOT_WEB_PREFIX "" CACHE PATH "The WebAssembly libraries built by scripts/web-deps")
if(NOT LONGSHOT_WEB_PREFIX)
  execute_process(COMMAND "${LONGSHOT_SOURCE_ROOT}/scripts/web-deps" OUTPUT_VARIABLE web_prefix
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE web_deps_result)
  if(NOT web_deps_result EQUAL 0)
    message(FATAL_ERROR "scripts/web-deps could not build the WebAssembly libraries (see above)")
  endif()
  set(LONGSHOT_WEB_PREFIX "${web_prefix}" CACHE PATH "The WebAssembly libraries built by scripts/web-deps" FORCE)
endif()
if(NOT EXISTS "${LONGSHOT_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "LONGSHOT_WEB_PREFIX=${LONGSHOT_WEB_PREFIX} is not a finished scripts/web-deps build")
endif()
message(STATUS "WebAssembly libraries: ${LONGSHOT_WEB_PREFIX}")

# Emscripten's toolchain looks for libraries only inside its sysroot; the prefix joins it, and
# pkg-config reads the prefix's files alone (never the machine's, which describe native libraries).
list(APPEND CMAKE_FIND_ROOT_PATH "${LONGSHOT_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${LONGSHOT_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${LONGSHOT_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# C++20 library headers that Debian's emscripten (libc++ 13) lacks (cmake/web/compat), for every
# target; its clang 14 warns that it takes the coroutine library from std::experimental.
include_directories(BEFORE SYSTEM "${LONGSHOT_SOURCE_ROOT}/cmake/web/compat")
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# Emscripten's sysroot has CMake files of its own for SDL2 that select its download-only port:
# the packages are looked up in the prefix alone.
foreach(package SDL2 SDL2_mixer Ogg Vorbis)
  set(${package}_DIR "${LONGSHOT_WEB_PREFIX}/lib/cmake/${package}")
endforeach()
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED NO_DEFAULT_PATH)
find_package(SDL2_mixer CONFIG REQUIRED NO_DEFAULT_PATH)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
# Double precision Bullet, as on the desktop: the ball travels a hundred kilometres down the road.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet-float64)

# SDL's browser code calls emscripten's JavaScript helpers from inline JavaScript, which cannot
# name what it needs, so the link asks for them. The names start with '$', which CMake's Ninja
# generator escapes once too often, hence the list in a file.
set_property(TARGET SDL2::SDL2-static APPEND PROPERTY INTERFACE_LINK_OPTIONS
             "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${LONGSHOT_SOURCE_ROOT}/cmake/web/sdl2-js-helpers.txt")

# SDL2_mixer's own targets name libvorbisfile alone; libvorbis and libogg come after it.
find_package(Vorbis CONFIG REQUIRED NO_DEFAULT_PATH)
add_library(PkgConfig::SDL2_MIXER INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE SDL2_mixer::SDL2_mixer-static Vorbis::vorbisfile)

# WebGL 2 is OpenGL ES 3.0 and emscripten links its functions directly: no loader. The epoxy
# target gives a header with the GLES 3 declarations and the one epoxy query the code makes.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_include_directories(PkgConfig::EPOXY SYSTEM INTERFACE "${LONGSHOT_SOURCE_ROOT}/cmake/web/include")
target_link_options(PkgConfig::EPOXY INTERFACE "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2")

# Header-only libraries, copied from their Debian packages into the prefix.
set(web_include "${LONGSHOT_WEB_PREFIX}/include")
foreach(header_only nlohmann_json::nlohmann_json glm::glm CLI11::CLI11 fmt::fmt spdlog::spdlog)
  add_library(${header_only} INTERFACE IMPORTED)
  target_include_directories(${header_only} SYSTEM INTERFACE "${web_include}")
endforeach()
# fmt and spdlog compile in the translation units that use them (Debian's spdlog headers already
# select the external fmt).
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)

# The content library is linked whole (content/CMakeLists.txt), which CMake's Emscripten platform
# does not know how to ask wasm-ld for.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The project's own wrappers, as in cmake/Dependencies.cmake.
add_library(longshot_bullet INTERFACE)
target_link_libraries(longshot_bullet INTERFACE PkgConfig::BULLET)
target_compile_definitions(longshot_bullet INTERFACE BT_USE_DOUBLE_PRECISION)

add_library(longshot_stb INTERFACE)
target_include_directories(longshot_stb SYSTEM INTERFACE "${web_include}/stb")
# The desktop links Debian's libstb for the implementations; here they are compiled once.
add_library(stb STATIC "${LONGSHOT_SOURCE_ROOT}/cmake/web/stb.c")
target_link_libraries(stb PRIVATE longshot_stb)

add_library(longshot_tweeny INTERFACE)
target_include_directories(longshot_tweeny SYSTEM INTERFACE "${web_include}/tweeny")

add_library(longshot_glm INTERFACE)
target_link_libraries(longshot_glm INTERFACE glm::glm)
target_compile_definitions(longshot_glm INTERFACE GLM_ENABLE_EXPERIMENTAL)

# longshot_web_program(TARGET [PRE_JS file...] [PRELOAD host@path...]): links TARGET as a page
# script (TARGET.js beside TARGET.wasm and, with PRELOAD, TARGET.data) for the browser: growable
# memory, IndexedDB-backed storage (IDBFS) available, and the runtime kept alive after main
# returns, since the browser drives the frames.
function(longshot_web_program target)
  cmake_parse_arguments(ARG "" "" "PRE_JS;PRELOAD" ${ARGN})
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE "SHELL:-s ENVIRONMENT=web" "SHELL:-s ALLOW_MEMORY_GROWTH=1"
                      "SHELL:-s EXIT_RUNTIME=0" "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS']" "-lidbfs.js")
  foreach(js ${ARG_PRE_JS})
    target_link_options(${target} PRIVATE "SHELL:--pre-js ${js}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${js}")
  endforeach()
  foreach(entry ${ARG_PRELOAD})
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${entry}")
  endforeach()
endfunction()
