# The whole game, and the level checker's search from tools/level.
target_sources(test_${child} PRIVATE ${PROJECT_SOURCE_DIR}/tools/level/LevelSearch.cpp)
