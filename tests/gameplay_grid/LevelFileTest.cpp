// The compact level form: what a level file's grid and lists mean, and mistakes reported with the
// file, line and column of the offending character or key.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneFile.h"
#include "game/gameplay/LevelFile.h"
#include "tests/support/engine/TempDir.h"

namespace {

// Runs the text through a real file and hands back the loader's message with the path cut off, so
// that expectations hold wherever the temporary directory lies. Only SceneLoadException is turned
// into text; another exception type fails the test.
std::string ErrorOf(const std::string& text) {
  const test_support::TempDir dir("br_level_file");
  const std::string path = dir.Write("Level.yaml", text).string();
  try {
    LevelFile::Read(engine::SceneFile::Parse(path), path);
  } catch (const engine::SceneLoadException& e) {
    std::string what = e.what();
    // Skips the five characters of ".yaml", leaving ":line:column: message".
    return what.substr(what.find(".yaml") + 5);
  }
  return "no error";
}

// Six columns by five rows of one-unit cells centred on the origin, north row first: column c
// spans x from c - 3 to c - 2. Block b is drawn but has no entry under blocks.
const char* kSmall = R"(level:
  grid: |
    ..11..
    .#++#.
    .#PD#.
    .####.
    .aa.b.
  blocks:
    a: {name: Long, color: '#FF0000FF', size: 2x1}
  spawn:
    areas:
      1: {range: 0.5}
    count: 2
)";

}  // namespace

TEST(LevelFile, GridSymbolsBecomeCellsBlocksActorsAndAreas) {
  const test_support::TempDir dir("br_level_file");
  const std::string path = dir.Write("Level.yaml", kSmall).string();
  LevelFile::Level l = LevelFile::Read(engine::SceneFile::Parse(path), path);
  EXPECT_EQ(l.width, 6);
  EXPECT_EQ(l.height, 5);
  // Rows count from the south, so y = 3 is the second line of the drawing, ".#++#.".
  EXPECT_EQ(l.At(1, 3), LevelFile::Cell::Wall);
  EXPECT_EQ(l.At(2, 3), LevelFile::Cell::Gap);
  ASSERT_EQ(l.blocks.size(), 2u);
  EXPECT_EQ(l.blocks[0].name, "Long");
  EXPECT_EQ(l.blocks[0].mark.width(), 2);
  EXPECT_EQ(l.blocks[0].mark.centre, (engine::Vector3{-1, 0, -2}));  // cells 1-2 of the south row
  // With no entry to name it, the block is named after its drawn size.
  EXPECT_EQ(l.blocks[1].name, "Block_1x1");
  ASSERT_EQ(l.protagonists.size(), 1u);
  // P is in column 2 of the middle row: x runs from -1 to 0, centre -0.5.
  EXPECT_EQ(l.protagonists[0].centre, (engine::Vector3{-0.5f, 0, 0}));
  EXPECT_EQ(l.destination.centre, (engine::Vector3{0.5f, 0, 0}));
  ASSERT_EQ(l.areas.size(), 1u);
  EXPECT_EQ(l.areas[0].mark.centre, (engine::Vector3{0, 0, 2}));  // between the two 1s
  EXPECT_FLOAT_EQ(l.areas[0].range, 0.5f);
  EXPECT_EQ(l.count, 2);
}

TEST(LevelFile, MistakesNameLineAndColumn) {
  // Lines and columns count from 1. A short row is reported just past its last cell, a broken
  // block at its first cell, and something absent from the whole grid at the "|" in 2:9.
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"level:\n  grid: |\n    ..1.\n    .P?D\n", ":4:7: '?' is no cell"},
      {"level:\n  grid: |\n    ..1.\n    .PD\n", ":4:8: this row has 3 cells, the first row 4"},
      {"level:\n  grid: |\n    1aPD\n    a...\n", ":3:6: the cells of 'a' do not form one filled rectangle"},
      {"level:\n  grid: |\n    1.PD\n  blocks:\n    b: {name: B}\n", ":5:5: no block 'b' in the grid"},
      {"level:\n  grid: |\n    1aPD\n  blocks:\n    a: {size: 2x1}\n", ":5:15: block 'a' is drawn 1x1"},
      {"level:\n  grid: |\n    1.PD\n  colour: red\n", ":4:3: unknown key 'colour' of level"},
      {"level:\n  grid: |\n    1..D\n", ":2:9: the grid has no protagonist (P)"},
      {"level:\n  grid: |\n    ..PD\n", ":2:9: the grid has no spawn area (1-9)"},
      {"level:\n  grid: |\n    1.PD\n  spawn:\n    areas:\n      2: {range: 1}\n", ":6:7: no spawn area '2'"},
      {"level:\n  grid: |\n    1.PD\n  spawn: {count: many}\n", ":4:18: expected a whole number"},
      {"level:\n  grid: |\n    1.PD\n  ? [blocks]\n  : 1\n", ":4:5: expected a name as the key"},
      {"level:\n  grid: |\n    1aPD\n  blocks: {? [a] : {name: A}}\n", ":4:14: expected a name as the key"},
      {"level:\n  grid: |\n    1.PD\n  spawn: {delay: .nan}\n", ":4:18: expected seconds (a finite number)"},
  };
  // rfind from position 0 matches only a prefix, so a message may say more than the expected text.
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text).rfind(c.expected, 0), 0u) << c.text << ErrorOf(c.text);
}
