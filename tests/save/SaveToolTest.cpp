// blockrescue-save as a tester runs it: exit codes and what it prints.
#include <gtest/gtest.h>

#include "tests/save/SaveTestSupport.h"
#include "tests/support/engine/Command.h"

namespace {

using save_test::ReadBytes;
using save_test::SharedVector;
using save_test::WriteBytes;
using test_support::TempDir;

const std::filesystem::path kTool = std::filesystem::path(BR_TOOLS_DIR) / "blockrescue-save";

struct ToolRun {
  int exitCode;
  std::string out;
};

// Arguments are test-made paths without quotes; the default password comes from the setting.
ToolRun RunTool(const std::string& arguments) {
  // Holds -1 until the command has run, a value that none of the tests expects.
  ToolRun run{-1, ""};
  // The tool's path is quoted so that blanks in it survive the shell. The arguments are left bare
  // because the shell has to split them. Standard error is dropped, so out holds standard output
  // alone.
  std::string command = "'";
  command += kTool.string() + "' " + arguments + " 2>/dev/null";
  test_support::CommandRun result = test_support::RunCommand(command);
  run.out = std::move(result.output);
  run.exitCode = result.code;
  return run;
}

class SaveTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running. TearDown still runs, and unsetting a
    // variable that was never set does no harm.
    if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "build the blockrescue-save target first";
    // The tool inherits this variable through the shell; the 1 replaces a value already set in the
    // environment.
    setenv("BLOCKRESCUE_SAVE_ENCODERPASSWORD", "k!t*pw&z#q", 1);
  }
  void TearDown() override { unsetenv("BLOCKRESCUE_SAVE_ENCODERPASSWORD"); }
  TempDir dir;
};

TEST_F(SaveTool, DecodesAndEncodesSaveFiles) {
  const std::string json = ReadBytes(SharedVector("vector1.json"));
  // decode prints the JSON followed by one line break, which is not part of the saved text.
  EXPECT_EQ(RunTool("decode " + SharedVector("vector1.sav").string()).out, json + "\n");
  EXPECT_EQ(RunTool("decode " + SharedVector("vector1.sav").string()).exitCode, 0);

  EXPECT_EQ(RunTool("encode " + SharedVector("vector1.json").string() + " " + (dir / "SaveData_1").string()).exitCode,
            0);
  EXPECT_EQ(RunTool("decode " + (dir / "SaveData_1").string()).out, json + "\n");

  // With --raw a field such as extra comes back unchanged and in its place.
  WriteBytes(dir / "odd.json", R"({"name":"P","extra":1})");
  EXPECT_EQ(RunTool("encode --raw " + (dir / "odd.json").string() + " " + (dir / "raw").string()).exitCode, 0);
  EXPECT_EQ(RunTool("decode " + (dir / "raw").string()).out, "{\"name\":\"P\",\"extra\":1}\n");

  // Only the environment changes, so the file that decoded above now fails with 1.
  setenv("BLOCKRESCUE_SAVE_ENCODERPASSWORD", "another", 1);
  EXPECT_EQ(RunTool("decode " + (dir / "SaveData_1").string()).exitCode, 1);
}

// Exit code 2 stands for wrong usage, a missing path or JSON that encode refuses; 1 stands for an
// existing save file that does not decode.
TEST_F(SaveTool, ExitCodesForBadInputAndFailures) {
  WriteBytes(dir / "bad.json", R"({"name":5})");
  const std::pair<std::string, int> cases[] = {
      {"", 2},
      {"frobnicate", 2},
      {"decode " + (dir / "none").string(), 2},
      {"decode " + SharedVector("vector1_truncated.sav").string(), 1},
      {"encode " + (dir / "bad.json").string() + " " + (dir / "out").string(), 2},
      {"check " + (dir / "none").string(), 2},
  };
  for (const auto& [arguments, code] : cases) EXPECT_EQ(RunTool(arguments).exitCode, code) << arguments;
  // The refused encode must not leave an output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

TEST_F(SaveTool, ChecksWhichFilesOfADataDirectoryLoadAndAgree) {
  const std::string vector = SharedVector("vector1.json").string();
  RunTool("encode " + vector + " " + (dir / "SaveData_1").string());
  RunTool("encode " + vector + " " + (dir / "SaveData_1_BackUp").string());
  ToolRun both = RunTool("check " + dir.path().string());
  EXPECT_EQ(both.exitCode, 0) << both.out;
  // The colon matters: the line for SaveData_1_BackUp does not contain this text, so the main file
  // must have its own line.
  EXPECT_NE(both.out.find("SaveData_1: loads"), std::string::npos) << both.out;
  EXPECT_NE(both.out.find("agree: yes"), std::string::npos) << both.out;

  // Damages only the main file. The backup still loads, yet the exit code becomes 1 and the two no
  // longer agree.
  WriteBytes(dir / "SaveData_1", ReadBytes(SharedVector("vector1_truncated.sav")));
  ToolRun broken = RunTool("check " + dir.path().string());
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.out.find("SaveData_1: does not load"), std::string::npos) << broken.out;
  EXPECT_NE(broken.out.find("SaveData_1_BackUp: loads"), std::string::npos) << broken.out;
  EXPECT_NE(broken.out.find("agree: no"), std::string::npos) << broken.out;
}

}  // namespace
