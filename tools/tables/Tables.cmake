# Compiles the designers' tables (assets/tables/*.csv) into the table files the game loads
# (assets/Resources/Data/<TABLE>.bytes), checking every SCENE against assets/scenes/.
# The tool rewrites a .bytes file only when its content changes, so the committed files stay
# untouched by a build unless a table really changed. Included from the top-level CMakeLists.
file(GLOB BR_TABLE_CSVS CONFIGURE_DEPENDS ${BlockRescue_SOURCE_DIR}/assets/tables/*.csv)
file(GLOB BR_TABLE_SCENES CONFIGURE_DEPENDS ${BlockRescue_SOURCE_DIR}/assets/scenes/*.yaml)
set(BR_TABLES_OUT_DIR ${BlockRescue_SOURCE_DIR}/assets/Resources/Data)
set(BR_TABLES_STAMP ${BlockRescue_BINARY_DIR}/br_tables.stamp)

add_custom_command(
  OUTPUT ${BR_TABLES_STAMP}
  COMMAND blockrescue-tables compile ${BR_TABLE_CSVS} -o ${BR_TABLES_OUT_DIR}
          --scenes-dir ${BlockRescue_SOURCE_DIR}/assets/scenes
  COMMAND ${CMAKE_COMMAND} -E touch ${BR_TABLES_STAMP}
  DEPENDS ${BR_TABLE_CSVS} ${BR_TABLE_SCENES} blockrescue-tables
  COMMENT "Compiling data tables into assets/Resources/Data"
  VERBATIM)
add_custom_target(br_tables ALL DEPENDS ${BR_TABLES_STAMP})
# The tool's own tests run the tool; make sure it is built with them.
if(TARGET test_data)
  add_dependencies(test_data blockrescue-tables)
endif()
