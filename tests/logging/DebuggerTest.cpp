/*
 * Drives the static Debugger and compares what reaches three places: the platform log captured by
 * the fixture, the log file and the in-memory history. The formatting calls stamp a line and print
 * it if the switches allow, while the hook put in by Start copies platform lines to the file and
 * the history. The hook also opens the console on errors and uses up a waiting threadStack.
 * Switches, history, callback and console flag are static, so tests set the ones they depend on
 * before acting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/logging/ConsoleMgr.h"
#include "game/logging/Debugger.h"
#include "tests/support/game/GameWorld.h"

namespace {

using test_support::GameWorld;
using Tov::Debugger;

class DebuggerTest : public GameWorld {
 protected:
  std::string FileText() {
    std::ifstream in(Debugger::LogFilePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The byte-order mark is removed first, otherwise the first line would never equal the message
  // it came from.
  std::vector<std::string> FileLines() {
    std::string text = FileText();
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::string Text(const std::string& stamped) { return stamped.substr(stamped.find("]: ") + 3); }
};

TEST_F(DebuggerTest, ADebugLineIsStampedAndReachesTheFileWhilePlainLinesAndWarningsAreDropped) {
  Debugger::LogDebug("x");
  Debugger::Log("x");
  Debugger::LogWarning("x");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(std::regex_match(log[0].message, std::regex(R"(\[\d{2}:\d{2}:\d{2}\.\d{3}\]: x)"))) << log[0].message;
  EXPECT_EQ(log[0].type, engine::LogType::Log);
  EXPECT_EQ(Debugger::LogFilePath(), (std::filesystem::path(dataDir.path()) / "Debug.log").string());
  EXPECT_EQ(FileText().rfind("\xEF\xBB\xBF", 0), 0u);  // UTF-8 with a byte-order mark
  EXPECT_EQ(FileLines(), std::vector<std::string>{log[0].message});
}

TEST_F(DebuggerTest, TheStampIsTheLocalTimeOfDay) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string stamp = Debugger::Stamp("y");
  const int hour = std::stoi(stamp.substr(1, 2));
  // The hour may turn between reading the clock and making the stamp, so the next one passes too;
  // after 23 that is (23 + 1) % 24 = 0.
  EXPECT_TRUE(hour == local.tm_hour || hour == (local.tm_hour + 1) % 24) << stamp;
}

TEST_F(DebuggerTest, SwitchesDecideWhatIsPrinted) {
  struct Case {
    bool isDebug, logSwitch;
    int plain, debug, warning, error;
  };
  // After the two switches come the expected counts. Plain lines and warnings follow logSwitch,
  // debug lines follow isDebug, and errors are printed in all four combinations.
  const Case cases[] = {
      {true, false, 0, 1, 0, 1}, {false, false, 0, 0, 0, 1}, {true, true, 1, 1, 1, 1}, {false, true, 1, 0, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.isDebug << c.logSwitch);
    Debugger::SetSwitches(c.isDebug, c.logSwitch);
    log.clear();
    Debugger::Log("plain {0}", 1);
    Debugger::LogDebug("debug");
    Debugger::LogWarning("warning");
    Debugger::LogError("error {0}", 2);
    EXPECT_EQ(log.Count("]: plain 1"), c.plain);
    EXPECT_EQ(log.Count("]: debug"), c.debug);
    EXPECT_EQ(log.Count("]: warning"), c.warning);
    EXPECT_EQ(log.Count("]: error 2"), c.error);
  }
}

TEST_F(DebuggerTest, LogWithTimeRoutesByType) {
  // Both switches are on so that the plain and warning routes are not dropped before their type
  // can be seen.
  Debugger::SetSwitches(true, true);
  struct Case {
    engine::LogType in, out;
  };
  const Case cases[] = {{engine::LogType::Error, engine::LogType::Error},
                        {engine::LogType::Exception, engine::LogType::Error},
                        {engine::LogType::Assert, engine::LogType::Warning},
                        {engine::LogType::Warning, engine::LogType::Warning},
                        {engine::LogType::Log, engine::LogType::Log}};
  for (const auto& c : cases) {
    log.clear();
    Debugger::LogWithTime("routed", c.in);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].type, c.out) << engine::ToString(c.in);
  }
}

TEST_F(DebuggerTest, AnErrorLineIsFollowedByItsStackInTheFile) {
  Debugger::LogError("a {0}", 5);
  const auto lines = FileLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[\d{2}:\d{2}:\d{2}\.\d{3}\]: a 5)"))) << lines[0];
  // getline took the line end away; putting it back proves that the file holds the whole first
  // line of the stack and not just a part. For a stack "f\ng\n" this compares "f\n" with "f\n".
  EXPECT_EQ(lines[1] + "\n", log[0].stack.substr(0, lines[1].size() + 1));
  EXPECT_FALSE(lines[1].empty());
}

TEST_F(DebuggerTest, AFormatThatDoesNotFitPrintsNothing) {
  // A format error stays inside the logger: the caller sees no exception and the line is lost.
  EXPECT_NO_THROW(Debugger::LogError("{1}", 5));
  EXPECT_NO_THROW(Debugger::LogDebug("{0", 5));
  EXPECT_TRUE(log.empty());
  Debugger::LogDebug("{0} stays as it is");  // the single-text form does not format
  EXPECT_EQ(log.Count("]: {0} stays as it is"), 1);
}

TEST_F(DebuggerTest, ExceptionsArePrintedWithoutAStamp) {
  Debugger::LogException(std::runtime_error("bad thing"));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, "bad thing");
  EXPECT_EQ(log[0].type, engine::LogType::Exception);
}

TEST_F(DebuggerTest, HistoryKeepsTheLastSixteenLines) {
  // Twenty lines go into sixteen places, so 0 to 3 drop off the front and 4 to 19 remain.
  for (int i = 0; i < 20; ++i) Debugger::LogDebug("line {0}", i);
  ASSERT_EQ(Debugger::history.size(), 16u);
  EXPECT_EQ(Text(Debugger::history.front()), "line 4");
  EXPECT_EQ(Text(Debugger::history.back()), "line 19");
  std::string sb = "before\n";
  Debugger::GetHistory(sb);
  EXPECT_EQ(std::count(sb.begin(), sb.end(), '\n'), 17);
  EXPECT_EQ(sb.rfind("line 19\n"), sb.size() - 8);
}

TEST_F(DebuggerTest, ErrorsOpenTheConsoleUnlessTheyMentionJava) {
  struct Case {
    const char* text;
    engine::LogType type;
    bool opens;
  };
  // Both error types are checked for "java" anywhere in the text, while a warning does not open
  // the console whatever it says.
  const Case cases[] = {{"in java.lang.Thread", engine::LogType::Error, false},
                        {"from java", engine::LogType::Exception, false},
                        {"plain failure", engine::LogType::Error, true},
                        {"exception", engine::LogType::Exception, true},
                        {"a warning", engine::LogType::Warning, false}};
  Debugger::Start();
  for (const auto& c : cases) {
    // Closed again for each case, since a console opened by an earlier one would hide a wrong
    // result.
    Tov::ConsoleMgr::IsOpen = false;
    // Written straight to the platform log, so it is the hook and not LogError that opens the
    // console.
    engine::Debug::Write(c.type, c.text);
    EXPECT_EQ(Tov::ConsoleMgr::IsOpen, c.opens) << c.text;
  }
}

TEST_F(DebuggerTest, ThreadStackReplacesTheNextStackAndIsThenEmpty) {
  Debugger::Start();
  std::vector<std::string> stacks;
  Debugger::OnLogCallBack = [&](const std::string&, const std::string& stack, engine::LogType) {
    stacks.push_back(stack);
  };
  // Serves one line only: the first warning takes it and clears it, and the second gets its own
  // stack again.
  Debugger::threadStack = "custom stack";
  engine::Debug::LogWarning("w");
  EXPECT_TRUE(Debugger::threadStack.empty());
  engine::Debug::LogWarning("w2");
  ASSERT_EQ(stacks.size(), 2u);
  EXPECT_EQ(stacks[0], "custom stack");
  EXPECT_NE(stacks[1], "custom stack");
  const auto lines = FileLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "w");
  EXPECT_EQ(lines[1], "custom stack");
  EXPECT_EQ(lines[2], "w2");

  // A plain line writes no stack to the file but still uses up the waiting one, so it cannot end
  // up under a later, unrelated warning.
  Debugger::threadStack = "unused";
  Debugger::LogDebug("a plain line");
  EXPECT_TRUE(Debugger::threadStack.empty());
}

TEST_F(DebuggerTest, StartingTwiceInstallsTheHookOnceAndShutDownRemovesIt) {
  Debugger::Start();
  Debugger::Start();
  Debugger::LogDebug("once");
  // A second hook would have copied the line twice, giving 2 here and in the file.
  EXPECT_EQ(Debugger::history.size(), 1u);
  EXPECT_EQ(FileLines().size(), 1u);
  Debugger::ShutDown();
  Debugger::LogDebug("after shut-down");
  EXPECT_EQ(Debugger::history.size(), 1u);
  EXPECT_EQ(FileLines().size(), 1u);
  EXPECT_EQ(log.Count("after shut-down"), 1);  // still printed on the platform log
}

TEST_F(DebuggerTest, TheHookCopiesThePlatformsOwnLines) {
  Debugger::Start();
  engine::Debug::Log("engine line");
  // No stamp here, because the line did not pass through the Debugger's own print calls.
  EXPECT_EQ(FileLines(), std::vector<std::string>{"engine line"});
  EXPECT_EQ(Debugger::history, std::vector<std::string>{"engine line"});
}

}  // namespace
