// Pausing and quitting save through the game's own GameSaver into the engine's data directory.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/save/GameSaver.h"
#include "game/save/GameSaverApplication.h"
#include "tests/save/SaveTestSupport.h"

namespace {

using LogCapture = test_support::GameLogCapture;
using test_support::TempDir;

// Drives the application component through pause, resume and quit inside a running engine and
// watches the two save files and the log. The order matters: the first pause comes before the
// record is loaded, and the later steps need that load to have happened.
TEST(GameSaverApplication, PauseSavesBothFilesResumeSavesNothing) {
  TempDir dir;
  save_test::RunningEngine engine(dir.path());
  auto& app = engine::GameObject::Create("_AppObject").AddComponent<GameSaverApplication>();
  const auto main = dir / "SaveData_1", backup = dir / "SaveData_1_BackUp";

  LogCapture beforeLoad;
  engine.runtime.SetPaused(true);
  EXPECT_FALSE(std::filesystem::exists(main));  // nothing to save before the record was loaded

  // Asking for the record loads it, so from here on a pause has something to save.
  GameSaver::Instance().Record();
  LogCapture resume;
  // Resuming runs the same handler with focus False, which logs a failed save and writes no file.
  engine.runtime.SetPaused(false);
  EXPECT_FALSE(std::filesystem::exists(main));
  EXPECT_TRUE(resume.Contains("[Tovka] 开始游戏暂停存档...... focus =False"));
  EXPECT_TRUE(resume.Contains("[Tovka] 游戏暂停存档失败. focus =False"));

  LogCapture pause;
  engine.runtime.SetPaused(true);
  EXPECT_TRUE(std::filesystem::exists(main));
  EXPECT_TRUE(std::filesystem::exists(backup));
  EXPECT_TRUE(pause.Contains("[Tovka] 开始游戏暂停存档...... focus =True"));
  EXPECT_TRUE(pause.Contains("[Tovka] 游戏暂停存档结束. focus =True"));

  // With the main file gone, finding it again proves that quitting wrote it.
  std::filesystem::remove(main);
  LogCapture quit;
  app.OnApplicationQuit();
  EXPECT_TRUE(std::filesystem::exists(main));
  EXPECT_TRUE(quit.Contains("[Tovka] 开始游戏退出存档......"));
  EXPECT_TRUE(quit.Contains("[Tovka] 游戏退出存档结束."));
}

}  // namespace
