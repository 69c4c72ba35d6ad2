# Installing the game where the FHS says, and packaging it for Debian (cpack -G DEB):
#   bin/longshot
#   share/longshot/           the data: Data/ (tables), ui/ (atlas), Sounds/, ... (see below)
#   share/applications/longshot.desktop, share/metainfo/, share/icons/hicolor/, share/man/man6/
# The program finds share/longshot from its own folder, so an installed tree can be moved.
include(GNUInstallDirs)

set(LONGSHOT_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/longshot)
file(RELATIVE_PATH data_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/longshot)
target_compile_definitions(engine_scene PRIVATE LONGSHOT_DATA_FROM_BIN="${data_from_bin}")

install(TARGETS longshot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The data folder is the authored assets/ (less the SVG sources of the atlas) merged with what the
# build generates into ${LONGSHOT_GENERATED_ASSETS}: a generator that writes a new folder there
# (the sounds) is installed, and found, without further rules.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${LONGSHOT_INSTALL_DATADIR} PATTERN "*.svg" EXCLUDE)
install(DIRECTORY ${LONGSHOT_GENERATED_ASSETS}/ DESTINATION ${LONGSHOT_INSTALL_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Where the software centre's entry points to. Set them to the published addresses when there are
# some; the defaults are placeholders under a reserved name.
set(LONGSHOT_HOMEPAGE "https://longshot.example" CACHE STRING "The game's home page, for the AppStream entry")
set(LONGSHOT_SCREENSHOT_URL "${LONGSHOT_HOMEPAGE}/docs/images/play.png"
    CACHE STRING "Web address of the README's screenshot (docs/images/play.png), for the AppStream entry")
set(LONGSHOT_APP_ID "example.longshot.Longshot" CACHE STRING "AppStream component id (reverse domain name)")
set(LONGSHOT_MAINTAINER "Longshot maintainers <maintainers@users.noreply.c-seed-9458f78b.example>"
    CACHE STRING "Maintainer named in the Debian package")
add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${CMAKE_BINARY_DIR}/packaging)

# The Debian package. Its dependencies are computed by dpkg-shlibdeps from the shared libraries
# the binary links; to them come what it loads at run time and so does not link: the GL
# libraries (through libepoxy and SDL), SDL2_mixer (opened with the first sound device) and the
# fonts the interface draws with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME longshot)
set(CPACK_PACKAGE_VENDOR "The Longshot developers")
set(CPACK_PACKAGE_CONTACT "${LONGSHOT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "football game: time your tap, kick the ball down an endless road")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A single-player 3D football game for phones held upright, played on the\n"
  "desktop in a portrait window. Tap to freeze the sweeping arrow and kick: the\n"
  "ball bounces, smashes cars, springs off pads and ramps and picks up gold down\n"
  "an endless road. Distances pay gold for upgrades, records unlock balls,\n"
  "missions unlock characters.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LONGSHOT_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgles2, libsdl2-mixer-2.0-0, fonts-league-spartan, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
