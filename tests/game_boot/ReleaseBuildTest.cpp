// What only a release build does: a player gets none of the testers' tools. The game played from
// start-up to the playing state has no Win, Lose or coin buttons, an empty debug layer, no cheat
// object, and the testers' keys and script commands do nothing. (Development builds skip this.)
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "game/input/Cheat.h"
#include "game/top/GameController.h"
#include "tests/support/game/HeadlessGame.h"

namespace {

class ReleaseBuild : public test_support::HeadlessGame {};

TEST_F(ReleaseBuild, ThePlayerGetsNoneOfTheTestersTools) {
#ifdef BR_DEVELOPMENT
  GTEST_SKIP() << "a development build has the testers' tools";
#else
  ASSERT_TRUE(Boot());
  ASSERT_EQ(Play("expect-state GamePrepare 1200\nframes 30\n"), "");
  engine::GameObject* layer = engine::GameObject::Find("DebugLayer");
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->children().empty());
  EXPECT_EQ(engine::GameObject::Find("DebugButton"), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<Cheat>(true), nullptr);
  // Space starts a level only in development builds.
  ASSERT_EQ(Play("key Space\nframes 10\n"), "");
  EXPECT_EQ(GameController::Instance().GameState(), EGameState::GamePrepare);
  ASSERT_EQ(Play("click StartButton\nexpect-state GamePlaying 10\nframes 10\n"), "");
  for (const char* name : {"WinButton", "LoseButton", "AddCoinButton", "ReduceCoinButton", "DebugWinButton"}) {
    EXPECT_EQ(engine::GameObject::Find(name), nullptr) << name;
  }
  const std::string failure = Play("click WinButton\n");
  EXPECT_NE(failure.find("WinButton"), std::string::npos) << failure;
  EXPECT_EQ(GameController::Instance().GameState(), EGameState::GamePlaying);
  // Designers' script commands are not there either.
  std::string error;
  EXPECT_FALSE(script->LoadText("load-level 3010102\n", "t", &error));
#endif
}

}  // namespace
