// blockrescue-level's search on small draft levels: what wins, what counts as a placement, the
// out-of-the-way spot of a block that starts in a gap, and levels that cannot be won or cannot be
// lost. The drafts live in a temporary assets folder that borrows the real prefabs and resources.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/engine/TempDir.h"
#include "tools/level/LevelSearch.h"

namespace fs = std::filesystem;
using level_tool::SearchResult;

namespace {

class LevelSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "scenes");
    for (const auto& entry : fs::directory_iterator(BR_ASSETS_DIR))
      if (entry.path().filename() != "scenes") fs::create_symlink(entry.path(), dir / entry.path().filename());
  }
  SearchResult Search(const std::string& grid, const std::string& blocks = "") {
    std::ofstream(dir / "scenes" / "Draft.yaml") << "level:\n  grid: |\n" << grid << blocks;
    return level_tool::Search("Draft", dir.string());
  }
  test_support::TempDir dir{"br_level_search"};
};

// A pen open to the north; the chasers spawn north of it.
const char* kTwoCellGap =
    "    ....11....\n"
    "    ..........\n"
    "    ..##++##..\n"
    "    ..#____#..\n"
    "    ..#_PD_#..\n"
    "    ..######..\n"
    "    ..........\n"
    "    .aa...b...\n";

}  // namespace

TEST_F(LevelSearch, CountsPlacementsAndFindsTheFewestBlocksThatWin) {
  SearchResult r = Search(kTwoCellGap);
  ASSERT_EQ(r.problem, "");
  EXPECT_TRUE(r.idleLoses);
  ASSERT_EQ(r.blocks.size(), 2u);
  EXPECT_EQ(r.blocks[0].spots.size(), 1u) << "the 2x1 fits the gap one way";
  EXPECT_EQ(r.blocks[1].spots.size(), 2u) << "the 1x1 covers either gap cell";
  // 2 x 3 choices, less the two where both blocks would share a gap cell.
  EXPECT_EQ(r.placements, 4);
  EXPECT_EQ(r.wins, 1);
  EXPECT_EQ(r.fewestBlocks, 1);
  ASSERT_EQ(r.witness.size(), 2u);
  EXPECT_EQ(r.witness[0], 0);
  EXPECT_EQ(r.witness[1], -1) << "the 1x1 stays where it starts";
  EXPECT_FLOAT_EQ(r.blocks[0].spots[0].centre.x, 0.0f);
}

TEST_F(LevelSearch, LevelsThatCannotBeWonOrCannotBeLost) {
  struct Case {
    const char* grid;
    bool idleLoses;
    int fewest;
    long wins;
  } cases[] = {
      // Three cells wide and only a 1x1 block: no placement closes it.
      {"    ....11....\n    ..........\n    ..#+++##..\n    ..#____#..\n    ..#_PD_#..\n    ..######..\n"
       "    ......b...\n",
       true, -1, 0},
      // No gap at all: the chasers never get in, so doing nothing does not lose (won with no block).
      {"    ....11....\n    ..........\n    ..######..\n    ..#____#..\n    ..#_PD_#..\n    ..######..\n"
       "    ......b...\n",
       false, 0, 1},
  };
  for (const Case& c : cases) {
    SearchResult r = Search(c.grid);
    ASSERT_EQ(r.problem, "") << c.grid;
    EXPECT_EQ(r.idleLoses, c.idleLoses) << c.grid;
    EXPECT_EQ(r.fewestBlocks, c.fewest) << c.grid;
    EXPECT_EQ(r.wins, c.wins) << c.grid;
  }
}

TEST_F(LevelSearch, ABlockInTheGapCanBeMovedOutOfTheWay) {
  // The 1x1 starts in the middle of a three-cell gap; the 3x1 closes it only once the 1x1 is gone.
  SearchResult r = Search(
      "    ....11....\n    ..........\n    ..#+a+##..\n    ..#____#..\n    ..#_PD_#..\n    ..######..\n"
      "    ..........\n    ..bbb.....\n");
  ASSERT_EQ(r.problem, "");
  EXPECT_TRUE(r.idleLoses);
  ASSERT_EQ(r.blocks.size(), 2u);
  EXPECT_EQ(r.fewestBlocks, 2);
  ASSERT_EQ(r.witness.size(), 2u);
  ASSERT_GE(r.witness[0], 0);
  const level_tool::Spot& away = r.blocks[0].spots[static_cast<size_t>(r.witness[0])];
  EXPECT_GT(std::abs(away.y - 5), 1) << "the 1x1 went out of the way: not into the gap row nor beside it";
  EXPECT_GE(r.witness[1], 0);
}

TEST_F(LevelSearch, AFileThatIsNoCompactLevelIsAProblem) {
  std::ofstream(dir / "scenes" / "Plain.yaml") << "objects: []\n";
  EXPECT_NE(level_tool::Search("Plain", dir.string()).problem.find("not a compact level file"), std::string::npos);
  EXPECT_NE(Search("    ..?\n").problem.find(":3:7: '?' is no cell"), std::string::npos);
  EXPECT_NE(level_tool::Search("../scenes/Plain", dir.string()).problem.find("not a plain scene name"),
            std::string::npos);
}
