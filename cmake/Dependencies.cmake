# Every third-party library comes from a Debian package installed by scripts/deps.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 QUIET)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)

pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# Double precision Bullet: the ball travels a hundred kilometres down the road.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet-float64)

# One target that everything touching Bullet links through, so the precision define is never missed.
add_library(longshot_bullet INTERFACE)
target_link_libraries(longshot_bullet INTERFACE PkgConfig::BULLET)
target_compile_definitions(longshot_bullet INTERFACE BT_USE_DOUBLE_PRECISION)

add_library(longshot_stb INTERFACE)
target_include_directories(longshot_stb SYSTEM INTERFACE /usr/include/stb)

add_library(longshot_tweeny INTERFACE)
target_include_directories(longshot_tweeny SYSTEM INTERFACE /usr/include/tweeny)

add_library(longshot_glm INTERFACE)
target_link_libraries(longshot_glm INTERFACE glm::glm)
target_compile_definitions(longshot_glm INTERFACE GLM_ENABLE_EXPERIMENTAL)

if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
endif()
