// Progress survives a restart of the game: win level 1, quit, start again on the same data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/engine/Command.h"
#include "tests/support/engine/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Starts the game twice as a child process on one data folder and reads its output, with both
// streams joined. The first run plays a winning script and must exit 0, or the second proves
// nothing. The second runs a short script written on the spot, whose dump shows the level that was
// loaded. RunGame returns the text and passes the exit code out through its second parameter.
std::string RunGame(const std::string& args, int& code) {
  std::string cmd = std::string("SDL_VIDEODRIVER=offscreen ") + BR_GAME_EXE + " --headless " + args + " 2>&1";
  test_support::CommandRun run = test_support::RunCommand(cmd);
  code = run.code;
  return run.output;
}

}  // namespace

TEST(Restart, TheGameResumesAtTheSavedLevel) {
  const test_support::TempDir dir("br_resume");
  std::string scripts = std::string(BR_SOURCE_ASSETS_DIR) + "/../tests/scripts/";
  int code = -1;
  std::string first = RunGame("--data-dir " + dir.string() + " --script " + scripts + "level_01_win.txt", code);
  ASSERT_EQ(code, 0) << first;
  EXPECT_TRUE(fs::exists(dir / "SaveData_1"));
  EXPECT_TRUE(fs::exists(dir / "SaveData_1_BackUp"));

  // The unnamed stream closes at the end of the statement, so the script is complete on disk
  // before the game starts.
  std::ofstream(dir / "again.txt") << "expect-state GamePrepare 1200\ndump\nquit\n";
  std::string second = RunGame("--data-dir " + dir.string() + " --script " + (dir / "again.txt").string(), code);
  ASSERT_EQ(code, 0) << second;
  EXPECT_NE(second.find("\nLevel_02 | "), std::string::npos) << "the second start plays level 2";
  EXPECT_EQ(second.find("\nLevel_01 | "), std::string::npos);
}
