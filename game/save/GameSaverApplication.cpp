#include "game/save/GameSaverApplication.h"

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "game/save/GameSaver.h"
#include "game/save/SaveLog.h"

BR_REGISTER_COMPONENT(GameSaverApplication);

void GameSaverApplication::OnApplicationPause(bool pause) {
  const char* focus = pause ? "True" : "False";
  save_log::Log(fmt::format("[Tovka] 开始游戏暂停存档...... focus ={0}", focus));
  if (pause) {
    GameSaver::Instance().Save();
    save_log::Log(fmt::format("[Tovka] 游戏暂停存档结束. focus ={0}", focus));
  } else {
    save_log::Log(fmt::format("[Tovka] 游戏暂停存档失败. focus ={0}", focus));
  }
}

void GameSaverApplication::OnApplicationQuit() {
  save_log::Log("[Tovka] 开始游戏退出存档......");
  GameSaver::Instance().Save();
  save_log::Log("[Tovka] 游戏退出存档结束.");
}
