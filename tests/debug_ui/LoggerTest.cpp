// The on-screen log window: every platform line in its level's colour, collapse of repeats, the
// toolbar captions, and lines while it is disabled staying out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/logging/ColorTags.h"
#include "game/logging/Logger.h"
#include "game/logging/LoggerGUI.h"
#include "tests/support/game/HeadlessGame.h"

namespace debug_ui_test {
namespace {

using engine::Color;
using engine::LogType;
using Utility::LoggerGUI;

// Starts each test with a window held by Logger::logger. The gui pointer is borrowed: it stays
// good only while the window's object lives, so a test that destroys the object must go back to
// Logger::logger afterwards.
class LoggerTest : public test_support::HeadlessGame {
 protected:
  void SetUp() override {
    HeadlessGame::SetUp();
    engine::Screen::SetSize(540, 960);
    // Get throws std::logic_error when the system is missing, so set-up fails here rather than
    // later in the window.
    engine::Runtime::Get<engine::UiSystem>();
    Utility::Logger::Log();
    gui = Utility::Logger::logger.get();
    ASSERT_NE(gui, nullptr);
  }
  // Copies the messages out of VisibleLogs, the filtered view, while gui->logs is the stored list.
  // The two differ once collapse is on.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const LoggerGUI::Log* l : gui->VisibleLogs()) out.push_back(l->Message);
    return out;
  }
  LoggerGUI* gui = nullptr;
};

TEST_F(LoggerTest, EachLineKeepsItsTypeAndTheTypesColour) {
  engine::Debug::Log("plain");
  engine::Debug::LogWarning("careful");
  engine::Debug::LogError("broken");
  // An ASSERT, since the lines below index into logs and must not run on a shorter list.
  ASSERT_EQ(gui->logs.size(), 3u);
  EXPECT_EQ(gui->logs[1].Message, "careful");
  EXPECT_EQ(gui->logs[1].LogType, LogType::Warning);
  struct Case {
    LogType type;
    Color colour;
  } cases[] = {{LogType::Assert, {0.8f, 0.8f, 0.8f, 1}},
               {LogType::Log, Color::white()},
               {LogType::Warning, Color::yellow()},
               {LogType::Error, Color::red()},
               {LogType::Exception, Color::red()}};
  for (const Case& c : cases) EXPECT_EQ(gui->ColorOf(c.type), c.colour) << engine::ToString(c.type);
}

// The game's lines carry rich-text colour tags ("<color=#FF0000> [TalkingData] ...</color>"): the
// window draws them as colours, not as text.
TEST(ColorTags, TagsBecomeColouredRunsAndWhatCannotBeReadStaysText) {
  using Utility::ColoredRun;
  // White is passed as the base colour, so it is what text outside any tag must come back with.
  const Color w = Color::white(), red = Color::red();
  // A closing tag returns to the colour around it: in the nested case z is red again after the
  // blue y. Eight hex digits carry alpha last, so 80 gives 128/255, about 0.5.
  struct Case {
    const char* line;
    std::vector<ColoredRun> runs;
  } cases[] = {
      {"plain", {{"plain", w}}},
      {"<color=#FF0000> [TalkingData] start </color>", {{" [TalkingData] start ", red}}},
      {"a <color=#00FF0080>b</color> c", {{"a ", w}, {"b", {0, 1, 0, 128 / 255.0f}}, {" c", w}}},
      {"<color=red>x<color=#0000FF>y</color>z</color>", {{"x", red}, {"y", Color::blue()}, {"z", red}}},
      {"<color=red>never closed", {{"never closed", red}}},
      {"", {}},
      // Unreadable tags are kept as written.
      {"<color=#FF00>x</color>", {{"<color=#FF00>x</color>", w}}},
      {"<color=purplish>x", {{"<color=purplish>x", w}}},
      {"a </color> b", {{"a </color> b", w}}},
      {"<color=#GG0000>", {{"<color=#GG0000>", w}}},
      {"<color=red", {{"<color=red", w}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Utility::SplitColorTags(c.line, w), c.runs) << c.line;
}

TEST_F(LoggerTest, CollapseHidesOnlyARepeatOfTheLineJustBefore) {
  for (const char* m : {"a", "a", "b", "b", "a"}) engine::Debug::Log(m);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "a", "b", "b", "a"}));
  // The flag is set after the lines were logged and still hides repeats, so collapsing works on
  // the view and not on what is stored.
  gui->collapse = true;
  // The last "a" follows a "b", so it stays although the same text came earlier.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "b", "a"}));
  gui->PressClearButton();
  EXPECT_TRUE(Shown().empty());
}

TEST_F(LoggerTest, TheShowButtonsCaptionTellsNeverOpenedFromClosedAgain) {
  EXPECT_EQ(gui->buttonString, "打开");
  EXPECT_EQ(gui->clearString, "清空");
  EXPECT_EQ(gui->collapseString, "合并信息");
  EXPECT_FALSE(gui->visible);
  gui->PressShowButton();
  EXPECT_TRUE(gui->visible);
  EXPECT_EQ(gui->buttonString, "关闭");
  gui->PressShowButton();
  EXPECT_FALSE(gui->visible);
  // The trailing space is the whole difference from the first caption. Trimming either string
  // would lose the distinction.
  EXPECT_EQ(gui->buttonString, "打开 ");
}

TEST_F(LoggerTest, ALineLoggedWhileDisabledStaysOut) {
  gui->set_enabled(false);
  engine::Debug::Log("unseen");
  gui->set_enabled(true);
  engine::Debug::Log("seen");
  // Exactly one entry: the line logged while disabled is dropped, not held back and delivered on
  // enabling.
  ASSERT_EQ(gui->logs.size(), 1u);
  EXPECT_EQ(gui->logs[0].Message, "seen");
}

TEST_F(LoggerTest, OneWindowAtATimeDrawnEveryGuiPassWithoutErrors) {
  Utility::Logger::Log();
  EXPECT_EQ(gui, Utility::Logger::logger.get());
  EXPECT_EQ(gui->gameObject().name(), "LoggerGUI");
  gui->PressShowButton();
  engine::Debug::LogWarning("drawn");
  // Taken after the warning, so the loop checks just the entries added by the three frames.
  const size_t before = log.size();
  Frames(3);
  for (size_t i = before; i < log.size(); ++i) EXPECT_NE(log[i].type, LogType::Error) << log[i].message;
  // Gone with its object, it is made anew by the next call.
  engine::Object::DestroyImmediate(&gui->gameObject());
  Utility::Logger::Log();
  ASSERT_NE(Utility::Logger::logger.get(), nullptr);
  // The new window starts with no lines; those of the destroyed one are not carried over. The gui
  // pointer is stale by now and is not used.
  EXPECT_TRUE(Utility::Logger::logger->logs.empty());
}

}  // namespace
}  // namespace debug_ui_test
