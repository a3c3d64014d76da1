// The levels played through the whole game as a player would: from the Boot scene, the scripts in
// tests/scripts drag the blocks into the gaps and win each level in turn; doing nothing loses, and
// the restart button brings the same level back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"
#include "game/top/GameController.h"
#include "tests/support/game/HeadlessGame.h"

namespace {

std::string Script(const std::string& name) {
  std::ifstream in(std::string(BR_TEST_DATA_DIR) + "/../scripts/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LevelScripts : public test_support::HeadlessGame {
 protected:
  void SetUp() override {
    HeadlessGame::SetUp();
    // Every piece the scripts go through: the actors, the spawner, the cameras and the screens.
    for (const char* type : {"EnemySpawner", "Enemy", "Protagonist", "Helicopter", "Destination", "CameraControl",
                             "UIGamePrepare", "UIGameWin", "UIGameLose"}) {
      if (!engine::ComponentRegistry::Find(type)) GTEST_SKIP() << "the game has no " << type << " yet";
    }
    for (const char* scene : {"GameUI", "GameLoading"}) {
      if (!std::ifstream(engine::SceneFile::ScenePath(scene)))
        GTEST_SKIP() << "the scene " << scene << " does not exist yet";
    }
    ASSERT_TRUE(Boot());
  }
  std::string State() { return ToString(GameController::Instance().GameState()); }
};

TEST_F(LevelScripts, DoingNothingLoses) {
  ASSERT_EQ(Play(Script("idle_lose.txt")), "");
  EXPECT_EQ(State(), "GameLose");
}

TEST_F(LevelScripts, EachLevelIsWonByItsScriptAndLostByWaiting) {
  const std::string idleThenRestart =
      "expect-state GamePrepare 1200\nframes 30\nclick StartButton\nexpect-state GamePlaying\n"
      "expect-state GameLose 3600\nframes 60\nclick RestartButton\nexpect-state GamePrepare 1200\n";
  ASSERT_EQ(Play(Script("level_01_win.txt")), "") << "level 1";
  ASSERT_EQ(Play(idleThenRestart), "") << "level 2, idle";
  ASSERT_EQ(Play(Script("level_02_win.txt")), "") << "level 2";
  ASSERT_EQ(Play(idleThenRestart), "") << "level 3, idle";
  ASSERT_EQ(Play(Script("level_03_win.txt")), "") << "level 3";
  EXPECT_EQ(State(), "GamePrepare");
}

TEST_F(LevelScripts, NearGapFirstIsLostInTheWrongOrder) {
#ifndef BR_DEVELOPMENT
  GTEST_SKIP() << "the script jumps to its level with load-level, a command of development builds";
#endif
  ASSERT_EQ(Play(Script("level_13_wrong_order.txt")), "");
  EXPECT_EQ(State(), "GameLose");
}

}  // namespace
