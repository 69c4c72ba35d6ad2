# longshot_module(NAME DEPS a b c): a static library of every .cpp in the calling folder.
# A folder that has no sources yet becomes an interface library, so dependants link the same way.
set(LONGSHOT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-unused-parameter)
if(LONGSHOT_WERROR)
  list(APPEND LONGSHOT_WARNINGS -Werror)
endif()
# Tests and benchmarks keep line and variable debug information but skip GCC's variable tracking at
# -O2: locals in optimised test code are rarely inspected, and the tracking costs about 40% of
# compiling a test file.
set(LONGSHOT_TEST_CODEGEN $<$<CXX_COMPILER_ID:GNU>:-fno-var-tracking>)

function(longshot_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${LONGSHOT_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# longshot_tests(NAME DEPS ... [LABELS ...]): one GoogleTest executable of every .cpp in the folder,
# run by ctest as one test: the whole program in one process, its cases in a new order each run
# (the seed is in the output; --gtest_random_seed=N repeats an order). `ctest -R NAME` runs one
# program; one case runs with `NAME --gtest_filter='Suite.Case'`.
function(longshot_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  # Only this folder: a subfolder with its own CMakeLists.txt is its own executable.
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  # A build that never runs the render tests (the sanitizer build) need not compile them.
  if("render" IN_LIST ARG_LABELS AND NOT LONGSHOT_RENDER_TESTS)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${LONGSHOT_WARNINGS} ${LONGSHOT_TEST_CODEGEN})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} longshot_test_support GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name} --gtest_shuffle WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  # The default profile folder lies in the build tree, never in the developer's own data folder;
  # tests play their sounds on the silent device (the few that listen choose a driver themselves);
  # derived images are cached in the build tree too.
  set_tests_properties(
    ${name} PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT
                       "LONGSHOT_ASSETS=${PROJECT_SOURCE_DIR}/assets;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/data;SDL_AUDIODRIVER=dummy;LONGSHOT_CACHE_DIR=${CMAKE_BINARY_DIR}/test-cache")
endfunction()

# longshot_embed_glsl(TARGET DIR NAMESPACE): compiles the .glsl files of DIR into TARGET at build
# time, as the function NAMESPACE::EmbeddedSource(fileName) (declared by the target's own header).
function(longshot_embed_glsl target dir namespace)
  file(GLOB glsl CONFIGURE_DEPENDS ${dir}/*.glsl)
  string(REPLACE "::" "_" stem ${namespace})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${stem}_EmbeddedGlsl.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${dir} -DOUTPUT=${output} -DNAMESPACE=${namespace} -P
            ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
    DEPENDS ${glsl} ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
    COMMENT "Embedding the shaders of ${dir}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
