// The level manager over the real tables and save: which level plays, passing levels, the last
// level, unknown ids, double taps during a change and level scenes that cannot be loaded.
#include <gtest/gtest.h>

#include "game/data/DICT_LEVEL.h"
#include "game/level/GameLevelManager.h"
#include "game/level/SceneChangeController.h"
#include "game/save/GameSaver.h"
#include "game/save/GameSaverStorage.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

using Names = std::vector<std::string>;

class LevelManager : public LevelGame {
 protected:
  static GameLevelManager& Manager() { return GameLevelManager::Instance(); }
  static ObjLevels& Levels() { return GameSaver::Instance().Record().levels; }
  // What the main save file holds now, read as the next start of the game would.
  static ObjPlayer OnDisk() {
    GameSaverStorage storage(GameSaverStorage::GameOptions());
    storage.Init();
    return storage.Load();
  }
  int Changes() const { return CountExact("[tam]开始切换场景"); }
};

TEST_F(LevelManager, PassingALevelSavesAndLoadsTheNextWhoseIndexIsReportedFromTheStart) {
  ASSERT_TRUE(BootToPrepare());
  ASSERT_EQ(Levels().currentLevelID, 3010101);
  Manager().UnlockLevel();
  EXPECT_EQ(Levels().currentLevelID, 3010102);
  EXPECT_EQ(Levels().GetLevel(3010101)->levelState, LevelState::Passed);
  EXPECT_EQ(Levels().GetLevel(3010102)->levelState, LevelState::Unlock);
  ObjPlayer saved = OnDisk();
  EXPECT_EQ(saved.levels.currentLevelID, 3010102);
  ASSERT_NE(saved.levels.GetLevel(3010101), nullptr);
  EXPECT_EQ(saved.levels.GetLevel(3010101)->levelState, LevelState::Passed);
  // While the change runs the level being loaded is already the current one.
  EXPECT_TRUE(SceneChangeController::Instance().IsChanging());
  EXPECT_EQ(Manager().GetCurLevelIdx(), 2);
  EXPECT_EQ(Manager().GetCurLevelName(), "@level.cut_them_off.name");

  ASSERT_TRUE(RunToNextPrepare());
  EXPECT_EQ(LoadedScenes(), (Names{"Level_02", "GameUI"}));
  EXPECT_EQ(ActiveScene(), "Level_02");
  EXPECT_EQ(CountExact("[Tovka] 加载Level_02场景成功"), 1);
}

TEST_F(LevelManager, AfterTheLastLevelAndOnRestartTheSameLevelLoadsAgain) {
  ASSERT_TRUE(BootToPrepare());
  // The table's last level: the one whose NEXT_ID is 0.
  int32_t last = 0;
  std::string scene;
  int index = 0;
  for (const auto& [id, row] : TovkaData::DICT_LEVEL::Para()) {
    if (row && row->NEXT_ID == 0) {
      last = id;
      scene = row->SCENE.value_or("");
      index = row->INDEX;
    }
  }
  ASSERT_NE(last, 0);
  ASSERT_TRUE(Levels().LevelUnlock(last));
  Manager().LoadCurrentLevel();  // the restart button
  ASSERT_TRUE(RunToNextPrepare());
  EXPECT_EQ(LoadedScenes(), (Names{scene, "GameUI"}));

  Manager().UnlockLevel();  // the next button on the last level
  ASSERT_TRUE(RunToNextPrepare());
  EXPECT_EQ(Changes(), 3);
  EXPECT_EQ(Levels().currentLevelID, last);
  EXPECT_EQ(Levels().GetLevel(last)->levelState, LevelState::Passed);
  EXPECT_EQ(LoadedScenes(), (Names{scene, "GameUI"}));
  EXPECT_EQ(Manager().GetCurLevelIdx(), index);
}

TEST_F(LevelManager, AnUnknownIdLogsItsLineAndChangesNothing) {
  ASSERT_TRUE(BootToPrepare());
  Manager().LoadLevel(999);
  EXPECT_EQ(CountExact("[Tovka] 没有这一关 id=999"), 1);
  EXPECT_FALSE(SceneChangeController::Instance().IsChanging());
  Frames(10);
  EXPECT_EQ(Changes(), 1);
  EXPECT_EQ(LoadedScenes(), (Names{"Level_01", "GameUI"}));
  EXPECT_EQ(State(), EGameState::GamePrepare);
  EXPECT_EQ(Manager().GetCurLevelIdx(), 0);
  EXPECT_EQ(Manager().GetCurLevelName(), "无");
  EXPECT_EQ(Levels().currentLevelID, 3010101);
}

TEST_F(LevelManager, DoubleTapsDuringAChangePassOneLevelAndStartOneChange) {
  ASSERT_TRUE(BootToPrepare());
  Manager().UnlockLevel();  // next, tapped twice in a frame and again a few frames later
  Manager().UnlockLevel();
  Frames(3);
  Manager().UnlockLevel();
  Manager().LoadCurrentLevel();  // restart, also during the change
  Manager().LoadLevel(3010103);  // the debug level list
  EXPECT_EQ(CountExact("[Tovka] 正在切换场景,忽略过关请求"), 2);
  EXPECT_EQ(CountExact("[Tovka] 正在切换场景,忽略加载关卡 id=3010102"), 1);
  EXPECT_EQ(CountExact("[Tovka] 正在切换场景,忽略加载关卡 id=3010103"), 1);
  EXPECT_EQ(Levels().currentLevelID, 3010102);
  EXPECT_EQ(Levels().GetLevel(3010102)->levelState, LevelState::Unlock);
  EXPECT_EQ(OnDisk().levels.currentLevelID, 3010102);
  EXPECT_EQ(Manager().GetCurLevelIdx(), 2);

  ASSERT_TRUE(RunToNextPrepare());
  Frames(30);
  EXPECT_EQ(Changes(), 2);
  EXPECT_EQ(CountExact("[Tovka] 加载Level_02场景成功"), 1);
  EXPECT_EQ(LoadedScenes(), (Names{"Level_02", "GameUI"}));
  Manager().UnlockLevel();  // settled again: taps count
  EXPECT_EQ(Levels().currentLevelID, 3010103);
}

TEST_F(LevelManager, ALevelWhoseSceneCannotBeLoadedKeepsThePlayedLevelAndTheGameUsable) {
  TovkaData::LEVEL::Map table;
  TovkaData::LEVEL_DATA missing;
  missing.ID = 42;
  missing.INDEX = 9;
  missing.SCENE = "Level_Missing";
  TovkaData::LEVEL_DATA noScene;
  noScene.ID = 43;
  TovkaData::LEVEL_DATA second;
  second.ID = 44;
  second.INDEX = 2;
  second.SCENE = "Level_02";
  table.Add(42, std::optional(missing));
  table.Add(43, std::optional(noScene));
  table.Add(44, std::optional(second));

  ASSERT_TRUE(BootToPrepare());
  Manager().UseLevelTable(&table);
  for (int32_t id : {42, 43}) {
    Manager().LoadLevel(id);
    EXPECT_NE(FindLine("[tam]切换场景失败,当前场景保持不变:"), nullptr);
    EXPECT_FALSE(SceneChangeController::Instance().IsChanging());
    Frames(10);
    EXPECT_EQ(LoadedScenes(), (Names{"Level_01", "GameUI"}));
    EXPECT_EQ(ActiveScene(), "Level_01");
    EXPECT_EQ(State(), EGameState::GamePrepare);
    EXPECT_EQ(Manager().GetCurLevelIdx(), 1);  // still the level on screen
  }
  EXPECT_EQ(Changes(), 1);

  Manager().LoadLevel(44);
  ASSERT_TRUE(RunToNextPrepare());
  EXPECT_EQ(LoadedScenes(), (Names{"Level_02", "GameUI"}));
  EXPECT_EQ(CountExact("[Tovka] 加载Level_02场景成功"), 1);
}

}  // namespace
}  // namespace level_test
