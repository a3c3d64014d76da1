# The navigation bakes shipped with the game: every level of the level table baked at build time by
# `blockrescue-level bake` into <build>/navmesh/<scene>.navbake, installed beside the assets
# (cmake/Install.cmake), so that a level's first play on a fresh install takes its mesh from there
# instead of baking. They live in the build tree only; a run from the build folder finds them through
# source-assets.path (engine/core/Paths.h, ShippedNavBakesDir). The bake re-runs when a scene, a
# prefab, the settings, the level table or the tool (and so the engine's baking code) changes; the
# game refuses a file whose input no longer matches, so a stale one only costs the bake it saves.
# Included from the top-level CMakeLists after the tables.
option(BR_SHIP_NAV_BAKES "Bake every level's navigation mesh at build time and ship the bakes" ON)
if(BR_SHIP_NAV_BAKES AND NOT CMAKE_CROSSCOMPILING AND TARGET blockrescue-level)
  file(GLOB_RECURSE BR_NAVBAKE_INPUTS CONFIGURE_DEPENDS ${BlockRescue_SOURCE_DIR}/assets/scenes/*.yaml
       ${BlockRescue_SOURCE_DIR}/assets/prefabs/*.yaml)
  set(BR_NAVBAKE_DIR ${BlockRescue_BINARY_DIR}/navmesh)
  set(BR_NAVBAKE_STAMP ${BlockRescue_BINARY_DIR}/br_navbakes.stamp)
  # ASAN_OPTIONS: a sanitizer build's tool runs too; what it keeps at exit is no reason to fail the build.
  add_custom_command(
    OUTPUT ${BR_NAVBAKE_STAMP}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:blockrescue-level>
            --assets ${BlockRescue_SOURCE_DIR}/assets bake ${BR_NAVBAKE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${BR_NAVBAKE_STAMP}
    DEPENDS ${BR_NAVBAKE_INPUTS} ${BlockRescue_SOURCE_DIR}/assets/settings.yaml ${BR_TABLES_STAMP} blockrescue-level
    COMMENT "Baking the levels' navigation meshes into navmesh/"
    VERBATIM)
  add_custom_target(br_navbakes ALL DEPENDS ${BR_NAVBAKE_STAMP})
  add_dependencies(br_navbakes br_tables)
  # The level suite checks the game against the bakes it ships; bench_startup's fresh_install reads them.
  foreach(user test_level bench_startup)
    if(TARGET ${user})
      add_dependencies(${user} br_navbakes)
    endif()
  endforeach()
endif()
