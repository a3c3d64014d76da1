// Start-up from the shipped Boot scene, as the executable runs it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/top/GameController.h"
#include "tests/support/game/HeadlessGame.h"

using test_support::HeadlessGame;

// Boots the shipped scene without a window and steps it frame by frame, either through Frames or
// through script text handed to Play, which returns an empty string on success and the failure
// text otherwise. LoadText checks a script without playing it. Tests that need a running game call
// Boot first; the argument test skips it, since bad arguments are refused on loading.
TEST_F(HeadlessGame, BootMakesTheApplicationObjectPersistentAndSetsTheFrameRate) {
  ASSERT_TRUE(Boot());
  Frames(2);
  engine::GameObject* app = engine::GameObject::Find("_AppObject");
  ASSERT_NE(app, nullptr);
  EXPECT_TRUE(app->scene().isPersistent());
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_EQ(CountLog("is not exist"), 0);
  EXPECT_EQ(Play("frames 2\nexpect-state None 1\n"), "");
}

TEST_F(HeadlessGame, ExpectStateFailsWithTheStateItSaw) {
  ASSERT_TRUE(Boot());
  // Nothing in the script leaves None, so the limit of 3 frames runs out and the message names
  // both.
  std::string failure = Play("expect-state GameWin 3\n");
  EXPECT_NE(failure.find("state is None after 3 frames"), std::string::npos) << failure;
}

TEST_F(HeadlessGame, ExpectStateArgumentsAreCheckedBeforeTheFirstFrame) {
  struct Case {
    const char* line;
    const char* says;  // empty: accepted
  } cases[] = {
      {"expect-state GamePrepare 99999999999", "expect-state FRAMES: '99999999999' is out of range"},
      {"expect-state GamePrepare -1", "expect-state FRAMES: '-1' is out of range (from 0 to"},
      {"expect-state GamePrepare 1e3", "expect-state FRAMES: '1e3' is not a whole number"},
      {"expect-state Playing", "unknown state 'Playing'"},
      {"expect-state", "expect-state takes a state and an optional frame limit"},
      {"expect-state GamePrepare 0", ""},
      {"expect-state Shop 2147483647", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    // LoadText gets "s.txt" only as a name to quote in errors; the script itself is the first
    // argument.
    const bool loaded = script->LoadText(std::string(c.line) + "\n", "s.txt", &error);
    EXPECT_EQ(loaded, *c.says == 0) << c.line << " -> " << error;
    if (*c.says) {
      EXPECT_EQ(error.rfind(std::string("s.txt:1: ") + c.says, 0), 0u) << c.line << " -> " << error;
    }
  }
}

TEST_F(HeadlessGame, TheLogFileBeginsWithAByteOrderMarkAndHoldsStampedLines) {
  ASSERT_TRUE(Boot());
  GameController::Instance().ChangeState(EGameState::GamePrepare);
  // Binary mode keeps the leading bytes exactly as written. The game is still running here, so the
  // line must already have reached the file.
  std::ifstream in(dataDir + "/Debug.log", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(text.size(), 3u);
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(text.find("]: [Tovka] GameController.GamePrepare()  游戏准备"), std::string::npos) << text;
}
