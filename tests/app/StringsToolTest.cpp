// blockrescue-strings as a designer runs it: the shipped assets pass; a key one language lacks, a
// duplicate and a "@key" no table has are each one line naming file, line and column, exit 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/ui/StringKeyUses.h"
#include "tests/support/engine/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the strings checker from the shell over an assets folder and compares its exit code and its
// two output streams. RunTool sends the streams to files in the test's temporary folder and reads
// them back once the tool has ended. One test takes the project's own assets, the other writes a
// small folder with planted mistakes and looks for the line each should cause. Both are skipped
// when the tool has not been built.
const fs::path kTool = fs::path(BR_TOOLS_DIR) / "blockrescue-strings";

struct Ran {
  int code = -1;
  std::string out, err;
};

// The paths stand in single quotes, so they may contain spaces but no single quote.
Ran RunTool(const test_support::TempDir& dir, const std::string& assets) {
  const std::string command = "'" + kTool.string() + "' check '" + assets + "' >'" + (dir / "out.txt").string() +
                              "' 2>'" + (dir / "err.txt").string() + "'";
  const int status = std::system(command.c_str());
  auto read = [&](const char* name) {
    std::ifstream in(dir / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Exit codes run from 0 to 255, so -1 cannot be mistaken for one; it means the shell did not
  // exit normally.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("out.txt"), read("err.txt")};
}

TEST(StringsTool, TheShippedAssetsHaveEveryKeyInEveryLanguage) {
  if (!fs::exists(kTool)) GTEST_SKIP() << "build blockrescue-strings first";
  test_support::TempDir dir;
  Ran r = RunTool(dir, BR_ASSETS_DIR);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("keys in 2 languages"), std::string::npos) << r.out;
}

TEST(StringsTool, EachProblemIsOneLineAtItsFileLineAndColumn) {
  if (!fs::exists(kTool)) GTEST_SKIP() << "build blockrescue-strings first";
  test_support::TempDir dir;
  dir.Write("assets/strings/en.yaml", "ui.start: Start\nui.shop: Shop\nui.start: Go\n");
  dir.Write("assets/strings/zh-Hans.yaml", "ui.start: 开始\n");
  dir.Write("assets/scenes/UI.yaml",
            "objects:\n  - name: L\n    components:\n      - {type: Text, text: \"@ui.nowhere\"}\n"
            "      - {type: Text, text: \"@@not.a.key\"}\n");
  dir.Write("assets/tables/LEVEL.csv", "ID,NAME\n1,@level.one.name\n2,plain\n");
  const std::string root = (dir / "assets").string();
  Ran r = RunTool(dir, root);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "");
  // Lines and columns count from 1. In UI.yaml six spaces and "- {type: Text, text: " take 27
  // columns, so the quoted value starts at 28. In LEVEL.csv "1," takes two, so the "@" is at 3.
  const std::string expected[] = {
      root + "/strings/en.yaml:3:1: duplicate key 'ui.start' (first at line 1)",
      root + "/strings/zh-Hans.yaml:1:1: missing key 'ui.shop' (" + root + "/strings/en.yaml:2:1 has it)",
      root + "/scenes/UI.yaml:4:28: 'ui.nowhere' is not in en.yaml",
      root + "/scenes/UI.yaml:4:28: 'ui.nowhere' is not in zh-Hans.yaml",
      root + "/tables/LEVEL.csv:2:3: 'level.one.name' is not in en.yaml",
  };
  // Each line is searched for on its own, so the order is free and further messages are allowed.
  // The added newline makes sure the message ends there.
  for (const std::string& line : expected)
    EXPECT_NE(r.err.find(line + "\n"), std::string::npos) << line << "\n" << r.err;
  EXPECT_EQ(r.err.find("not.a.key"), std::string::npos) << "\"@@\" is a literal '@'";
}

}  // namespace
