// The bake of blockrescue-level: each level's navigation mesh baked as the game bakes it on the
// level's first play, written as "<scene>.navbake" for the game to ship (the build runs it, and the
// game takes a level's file instead of baking while the level is unchanged).
#pragma once
#include <string>
#include <vector>

namespace level_tool {

struct BakeReport {
  std::string problem;  // empty when every level was baked and written
  size_t levels = 0;
  size_t bytes = 0;
  double milliseconds = 0;
};

// Loads each scene in one headless runtime, lets its surface bake, and writes the bake into `dir`
// (made when missing); each file is written beside and renamed over. With `removeOthers`, any other
// .navbake in `dir` goes (a level taken out of the table leaves nothing shipped behind).
BakeReport BakeLevels(const std::vector<std::string>& scenes, const std::string& assetsDir, const std::string& dir,
                      bool removeOthers);

}  // namespace level_tool
