#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/engine/Command.h"
#include "tests/support/engine/LogCapture.h"
#include "tests/support/engine/TempDir.h"

using namespace engine;

namespace {

class LogTest : public ::testing::Test {
 protected:
  // A repeat held back by one test is written before the capture goes, never into the next test.
  void TearDown() override { Debug::FlushRepeats(); }
  test_support::LogCapture lines;
};

// Kept out of line, and the barrier keeps the call from becoming a jump, so that the frame is there.
[[gnu::noinline]] void WarnFromAKnownFunction() {
  Debug::LogWarning("known warning");
  asm volatile("");
}

}  // namespace

TEST_F(LogTest, AWarningCarriesRawFramesThatTheLogScriptResolvesToTheFunction) {
  WarnFromAKnownFunction();
  ASSERT_EQ(lines.size(), 1u);
  const std::string& stack = lines[0].stack;
  ASSERT_FALSE(stack.empty());
  EXPECT_EQ(stack.rfind("  at ", 0), 0u) << stack;
  EXPECT_NE(stack.find("test_engine_core+0x"), std::string::npos) << stack;
  // Nothing of the build machine: no paths, only module names and offsets.
  EXPECT_EQ(stack.find('/'), std::string::npos) << stack;

  const test_support::TempDir dir("br_log_test");
  const auto log = dir / "stack.txt";
  std::ofstream(log) << lines[0].message << "\n" << stack;
  const std::string resolved = test_support::RunCommand(std::string(BR_SOURCE_DIR) + "/scripts/symbolize-log " +
                                                        log.string() + " " + BR_TEST_BINARY_DIR)
                                   .output;
  EXPECT_NE(resolved.find("known warning"), std::string::npos) << resolved;
  EXPECT_NE(resolved.find("WarnFromAKnownFunction"), std::string::npos) << resolved;
}

TEST_F(LogTest, PlainLinesCarryNoStack) {
  Debug::Log("plain");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].stack.empty());
}

TEST_F(LogTest, ALineSentOverAndOverIsWrittenOnceThenCountedBeforeTheNextLine) {
  for (int i = 0; i < 5; ++i) Debug::WriteRepeating(LogType::Error, "crowd full");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].message, "crowd full");
  Debug::Log("something else");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].message, "(repeated 4 more times) crowd full");
  EXPECT_EQ(lines[1].type, LogType::Error);
  EXPECT_EQ(lines[2].message, "something else");
  // After another line, the same text is news again.
  Debug::WriteRepeating(LogType::Error, "crowd full");
  EXPECT_EQ(lines.size(), 4u);
}

TEST_F(LogTest, ACountStillHeldIsWrittenWhenFlushedAndALoneLineLeavesNoCount) {
  Debug::WriteRepeating(LogType::Warning, "once");
  Debug::FlushRepeats();
  ASSERT_EQ(lines.size(), 1u);
  Debug::WriteRepeating(LogType::Warning, "once");
  Debug::WriteRepeating(LogType::Warning, "once");
  ASSERT_EQ(lines.size(), 2u);
  Debug::FlushRepeats();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].message, "(repeated 1 more times) once");
}
