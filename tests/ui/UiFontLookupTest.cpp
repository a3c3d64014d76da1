// Which font the GUI draws with: the override, a font shipped with the game, fontconfig's match for
// Chinese; a named file that cannot be used is noted and the search goes on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ui/UiFontLookup.h"
#include "tests/support/engine/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs FindUiFont against a temporary assets folder and the override variable, and checks which
// path is chosen, which source is named and which notes are left. The variable belongs to the
// whole process, so SetUp saves and clears it before a test and TearDown puts it back. The files
// that Font writes hold plain text, since the lookup is expected to go by name and readability and
// not to parse them.
class UiFontLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string before the variable is cleared, since the pointer from getenv may not
    // survive the change.
    if (const char* old = std::getenv("BLOCKRESCUE_UI_FONT")) saved_ = old;
    unsetenv("BLOCKRESCUE_UI_FONT");
  }
  void TearDown() override {
    if (saved_.empty()) {
      unsetenv("BLOCKRESCUE_UI_FONT");
    } else {
      setenv("BLOCKRESCUE_UI_FONT", saved_.c_str(), 1);
    }
  }
  std::string Font(const std::string& relative) {
    fs::path file = dir.path() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "not really a font, but a file the lookup can read";
    return file.string();
  }
  test_support::TempDir dir{"br_font_lookup"};
  std::string saved_;
};

}  // namespace

TEST_F(UiFontLookup, TheOverrideWinsThenTheGamesOwnFontThenFontconfig) {
  const std::string assets = (dir.path() / "assets").string();
  Font("assets/fonts/b.ttf");
  // Created after b.ttf yet expected to win, so the order is by name and not by creation. The
  // upper-case extension must count as a font too.
  const std::string shipped = Font("assets/fonts/a.TTC");
  Font("assets/fonts/readme.txt");
  const std::string mine = Font("mine.otf");

  setenv("BLOCKRESCUE_UI_FONT", mine.c_str(), 1);
  engine::UiFontChoice chosen = engine::FindUiFont(assets);
  EXPECT_EQ(chosen.path, mine);
  EXPECT_EQ(chosen.from, "BLOCKRESCUE_UI_FONT");

  unsetenv("BLOCKRESCUE_UI_FONT");
  chosen = engine::FindUiFont(assets);
  EXPECT_EQ(chosen.path, shipped) << "the first font file by name";
  EXPECT_EQ(chosen.from, "the game's fonts folder");
  EXPECT_TRUE(chosen.notes.empty());

  // No fonts folder: the system's font for Simplified Chinese.
  chosen = engine::FindUiFont((dir.path() / "elsewhere").string());
  // Only the checks after this one need a system font; the override and the shipped font have
  // already been checked by now.
  if (!fs::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"))
    GTEST_SKIP() << "fonts-wqy-microhei is not installed";
  EXPECT_EQ(chosen.from, "fontconfig");
  EXPECT_TRUE(chosen.coversChinese) << chosen.path;
  EXPECT_FALSE(chosen.path.empty());
}

TEST_F(UiFontLookup, AnOverrideThatIsNoFileIsNotedAndTheSearchGoesOn) {
  const std::string assets = (dir.path() / "assets").string();
  const std::string shipped = Font("assets/fonts/a.ttf");
  // Two ways to be unusable: a path that does not exist, and one that exists but is a folder. Each
  // must leave exactly one note and still end at the shipped font.
  for (const std::string& bad : {(dir.path() / "missing.ttf").string(), dir.path().string()}) {
    setenv("BLOCKRESCUE_UI_FONT", bad.c_str(), 1);
    engine::UiFontChoice chosen = engine::FindUiFont(assets);
    EXPECT_EQ(chosen.path, shipped) << bad;
    ASSERT_EQ(chosen.notes.size(), 1u) << bad;
    EXPECT_EQ(chosen.notes[0], "BLOCKRESCUE_UI_FONT=" + bad + " is not a readable font file; looking further");
  }
}
