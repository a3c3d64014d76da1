// The navigation bakes the build ships with the game (blockrescue-level bake, build/<preset>/navmesh/):
// a run from the build folder finds them, a level's first play on a machine that never baked it
// takes its mesh from them instead of baking, and one that no longer matches the level (edited after
// the build) is refused in one line and the level bakes as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Find.h"
#include "engine/navigation/NavMeshBakeCache.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/TiledNavMesh.h"
#include "tests/level/LevelFixture.h"
#include "tests/support/engine/TempDir.h"

namespace level_test {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ShippedBake : public LevelGame {
 protected:
  static engine::NavMeshBakeCache& Bakes() { return engine::Runtime::Get<engine::NavMeshWorld>().bakeCache(); }
  std::vector<std::string> NavigationWarnings() const {
    std::vector<std::string> out;
    for (const Stamped& l : lines)
      if (l.type == engine::LogType::Warning && l.text.find("navigation:") != std::string::npos) out.push_back(l.text);
    return out;
  }
  const fs::path built = fs::path(BR_TEST_BINARY_DIR).parent_path() / "navmesh";
};

TEST_F(ShippedBake, TheFirstPlayOfALevelTakesTheBuildsBakeWhichIsTheFileTheGamesOwnBakeWrites) {
  ASSERT_TRUE(fs::is_regular_file(built / "Level_01.navbake")) << "the build bakes every level into " << built;
  ASSERT_FALSE(Bakes().shippedDirectory().empty());
  EXPECT_TRUE(fs::equivalent(Bakes().shippedDirectory(), built)) << Bakes().shippedDirectory();
  ASSERT_TRUE(BootToPrepare());
  EXPECT_EQ(Bakes().shippedHits(), 1u);
  EXPECT_EQ(Bakes().misses(), 0u) << "nothing baked";
  EXPECT_TRUE(NavigationWarnings().empty());
  EXPECT_FALSE(fs::exists(fs::path(dataDir) / "navmesh")) << "a shipped bake is not copied into the data directory";

  // The game's own bake of the level as it is loaded writes the very bytes that were shipped.
  auto* surface = engine::FindObjectOfType<engine::NavMeshSurface>();
  ASSERT_TRUE(surface);
  test_support::TempDir own("br_own_bake");
  engine::NavMeshBakeCache cache;
  cache.SetDirectory(own.path().string());
  const engine::NavMeshGeometry geometry = surface->CollectGeometry();
  ASSERT_TRUE(engine::TiledNavMesh::Build(geometry, surface->settings, nullptr, &cache));
  EXPECT_EQ(cache.misses(), 1u);
  EXPECT_TRUE(ReadBytes(cache.FileFor(geometry, surface->settings)) == ReadBytes(built / "Level_01.navbake"));
}

TEST_F(ShippedBake, AShippedBakeOfAnEditedLevelIsRefusedInOneLineAndTheLevelBakesAndPlays) {
  // Level_01's file holds another level's bake: what a level edited after the build meets.
  test_support::TempDir shipped("br_shipped");
  ASSERT_TRUE(fs::is_regular_file(built / "Level_02.navbake"));
  const fs::path file = shipped.path() / "Level_01.navbake";
  fs::copy_file(built / "Level_02.navbake", file);
  Bakes().SetShippedDirectory(shipped.path().string());
  ASSERT_TRUE(BootToPrepare());
  EXPECT_EQ(Bakes().shippedHits(), 0u);
  EXPECT_EQ(Bakes().misses(), 1u) << "baked as before";
  const std::vector<std::string> warnings = NavigationWarnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "navigation: the shipped bake " + file.string() +
                             " is stale (the level changed after the build); not used");
  EXPECT_TRUE(engine::Runtime::Get<engine::NavMeshWorld>().mesh());
  EXPECT_TRUE(fs::is_directory(fs::path(dataDir) / "navmesh")) << "the fresh bake is kept for later runs";
}

}  // namespace
}  // namespace level_test
