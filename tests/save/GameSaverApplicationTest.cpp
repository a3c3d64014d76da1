// Pausing and quitting save through the game's own GameSaver, into the data directory.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/save/GameSaver.h"
#include "game/save/GameSaverApplication.h"
#include "tests/save/SaveTestSupport.h"

namespace {

using save_test::LogCapture;
using save_test::TempDir;

TEST(GameSaverApplication, PauseSavesBothFilesResumeSavesNothing) {
  TempDir dir;
  // The game's instances find their directory here when no runtime runs.
  setenv("BLOCKRESCUE_DATA_DIR", dir.path().c_str(), 1);
  GameSaver::Instance().Record();
  GameSaverApplication app;

  LogCapture resume;
  app.OnApplicationPause(false);
  EXPECT_TRUE(dir.Names().empty());
  EXPECT_TRUE(resume.Contains("[Tovka] 开始游戏暂停存档...... focus =False"));
  EXPECT_TRUE(resume.Contains("[Tovka] 游戏暂停存档失败. focus =False"));

  LogCapture pause;
  app.OnApplicationPause(true);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"SaveData_1", "SaveData_1_BackUp"}));
  EXPECT_TRUE(pause.Contains("[Tovka] 开始游戏暂停存档...... focus =True"));
  EXPECT_TRUE(pause.Contains("[Tovka] 游戏暂停存档结束. focus =True"));

  std::filesystem::remove(dir / "SaveData_1");
  LogCapture quit;
  app.OnApplicationQuit();
  EXPECT_TRUE(std::filesystem::exists(dir / "SaveData_1"));
  EXPECT_TRUE(quit.Contains("[Tovka] 开始游戏退出存档......"));
  EXPECT_TRUE(quit.Contains("[Tovka] 游戏退出存档结束."));
  unsetenv("BLOCKRESCUE_DATA_DIR");
}

}  // namespace
