/*
 * Turns the app's pause and quit notifications into saves through GameSaver::Instance().
 */
#include "game/save/GameSaverApplication.h"

#include "engine/core/ComponentRegistry.h"
#include "game/logging/Debugger.h"
#include "game/save/GameSaver.h"

BR_REGISTER_COMPONENT(GameSaverApplication);

void GameSaverApplication::OnApplicationPause(bool pause) {
  Tov::Debugger::Log("[Tovka] 开始游戏暂停存档...... focus ={0}", pause);
  // The notification also comes on resume, with pause false; nothing is saved then.
  if (pause) {
    GameSaver::Instance().Save();
    Tov::Debugger::Log("[Tovka] 游戏暂停存档结束. focus ={0}", pause);
  } else {
    Tov::Debugger::Log("[Tovka] 游戏暂停存档失败. focus ={0}", pause);
  }
}

void GameSaverApplication::OnApplicationQuit() {
  Tov::Debugger::Log("[Tovka] 开始游戏退出存档......");
  // Writes nothing if no record was ever loaded.
  GameSaver::Instance().Save();
  Tov::Debugger::Log("[Tovka] 游戏退出存档结束.");
}
