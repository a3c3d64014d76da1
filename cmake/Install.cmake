# What `cmake --install` puts where, and the Debian package CPack makes of it. Included from the
# top-level CMakeLists once every target exists.
#   bin/                        blockrescue and the tools
#   share/blockrescue/          the assets (what the game reads; the designers' CSV sources stay out)
#   share/blockrescue/navmesh/  the levels' navigation bakes, made by the build
#   share/applications/         the desktop entry
#   share/icons/hicolor/NxN/    the icon (drawn by scripts/draw-icon)
include(GNUInstallDirs)

set(BR_INSTALL_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/blockrescue)
# The game finds its assets relative to its own folder, so the installed tree can be moved whole.
file(RELATIVE_PATH BR_ASSETS_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/blockrescue)
target_compile_definitions(engine_core PRIVATE BR_INSTALL_ASSETS_FROM_BIN="${BR_ASSETS_FROM_BIN}")

# A run from the build folder finds the source tree's assets through this marker, which names them
# relative to the build folder (engine/core/Paths.cpp). It is never installed.
file(RELATIVE_PATH BR_SOURCE_ASSETS_FROM_BUILD ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}/assets)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/source-assets.path CONTENT "${BR_SOURCE_ASSETS_FROM_BUILD}\n")

# The game and every tool (tools/<name>/ is blockrescue-<name>, tools/CMakeLists.txt).
set(BR_INSTALLED_PROGRAMS blockrescue)
file(GLOB BR_TOOL_FOLDERS RELATIVE ${PROJECT_SOURCE_DIR}/tools CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/*)
foreach(tool ${BR_TOOL_FOLDERS})
  if(TARGET blockrescue-${tool})
    list(APPEND BR_INSTALLED_PROGRAMS blockrescue-${tool})
  endif()
endforeach()
install(TARGETS ${BR_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${BR_INSTALL_ASSETS_DIR}
        PATTERN "tables" EXCLUDE PATTERN ".gitattributes" EXCLUDE)
# The levels' navigation bakes made by the build (cmake/NavBakes.cmake), read only beside the assets.
if(TARGET br_navbakes)
  install(DIRECTORY ${BR_NAVBAKE_DIR}/ DESTINATION ${BR_INSTALL_ASSETS_DIR}/navmesh FILES_MATCHING PATTERN "*.navbake")
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/blockrescue.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/blockrescue-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME blockrescue.png)
endforeach()

# A tree that must carry its own font (no fontconfig font for Chinese where it goes) installs a copy
# of Debian's WenQuanYi Micro Hei, with its licence (Apache-2.0 or GPL-3+ with the font exception),
# into the assets' fonts/ folder, which the game looks in before fontconfig (engine/ui/UiFontLookup.h).
option(BR_BUNDLE_FONT "Install a copy of the system's WenQuanYi Micro Hei with the assets" OFF)
set(BR_SYSTEM_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
if(BR_BUNDLE_FONT)
  if(NOT EXISTS ${BR_SYSTEM_FONT})
    message(FATAL_ERROR "BR_BUNDLE_FONT: ${BR_SYSTEM_FONT} is missing (apt-get install fonts-wqy-microhei)")
  endif()
  install(FILES ${BR_SYSTEM_FONT} DESTINATION ${BR_INSTALL_ASSETS_DIR}/fonts)
  install(FILES /usr/share/doc/fonts-wqy-microhei/copyright DESTINATION ${BR_INSTALL_ASSETS_DIR}/fonts
          RENAME wqy-microhei.copyright)
endif()

# `cpack` in a build folder (make package) writes blockrescue_<version>_<arch>.deb there.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME blockrescue)
set(CPACK_PACKAGE_VENDOR "Tovka")
set(CPACK_PACKAGE_CONTACT "Block Rescue developers <blockrescue@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D puzzle game: drag blocks to cut the chasers off")
set(CPACK_PACKAGE_DESCRIPTION "Protagonists walk to a rescue point while enemies chase them; the player drops \
blocks onto a grid until no enemy has a path left, and a helicopter lifts the protagonists away.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Chinese texts need a font that covers them, found through fontconfig unless one is bundled.
if(NOT BR_BUNDLE_FONT)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
