# longshot_module(NAME DEPS a b c): a static library of every .cpp in the calling folder.
# A folder that has no sources yet becomes an interface library, so dependants link the same way.
set(LONGSHOT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-unused-parameter)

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

# longshot_tests(NAME DEPS ... [LABELS ...]): one GoogleTest executable of every .cpp in the folder.
function(longshot_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  # Only this folder: a subfolder with its own CMakeLists.txt is its own executable.
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${LONGSHOT_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} longshot_test_support GTest::gtest GTest::gmock)
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${ARG_LABELS}"
                       ENVIRONMENT "LONGSHOT_ASSETS=${PROJECT_SOURCE_DIR}/assets"
                       ENVIRONMENT_MODIFICATION "LONGSHOT_CACHE_DIR=set:${CMAKE_BINARY_DIR}/test-cache")
endfunction()
