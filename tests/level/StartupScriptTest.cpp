// The start-up script, played by the fixture and by the game executable as a tester runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/level/LevelFixture.h"
#include "tests/support/engine/Command.h"
#include "tests/support/engine/TempDir.h"

namespace level_test {
namespace {

// Both cases play this same file, so the fixture and the executable are held to one script.
const std::string kScript = std::string(BR_TEST_DATA_DIR) + "/../scripts/boot_to_prepare.txt";

// A file that cannot be opened gives an empty string and no error, which is why the caller checks
// the text before playing it.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(LevelGame, TheStartUpScriptReachesPrepareInTheFixture) {
  std::string script = ReadFile(kScript);
  ASSERT_NE(script.find("expect-state GamePrepare"), std::string::npos);
  ASSERT_TRUE(Boot());
  EXPECT_EQ(Play(script), "");
  EXPECT_EQ(ActiveScene(), "Level_01");
}

TEST(StartupExecutable, TheStartUpScriptReachesPrepareInTheGame) {
  // A fresh data folder keeps the run apart from saves left by other runs.
  const test_support::TempDir dataDir("br_level_exe");
  // The shell sets the variable for this one command, and 2>&1 puts error output into the text
  // searched below and shown on failure.
  std::string cmd = std::string("BLOCKRESCUE_ASSETS_DIR=") + BR_ASSETS_DIR + " " + BR_GAME_EXE +
                    " --headless --data-dir " + dataDir.string() + " --script " + kScript + " 2>&1";
  const auto [output, code] = test_support::RunCommand(cmd);
  ASSERT_NE(code, -1) << output;
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("[Tovka] GameController.GamePrepare()  游戏准备"), std::string::npos) << output;
}

}  // namespace
}  // namespace level_test
