#include "game/top/GameController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvent.h"
#include "game/level/GameLevelManager.h"
#include "game/logging/Debugger.h"
#include "game/monetization/AnalyticsSDKManager.h"

BR_REGISTER_COMPONENT(GameController);

namespace {
[[maybe_unused]] const bool provided =
    IGameController::Provide([]() -> IGameController& { return GameController::Instance(); });
}  // namespace

void GameController::ChangeState(EGameState state) {
  switch (state) {
    case EGameState::GamePrepare:
      GamePrepare();
      break;
    case EGameState::GamePlaying:
      GamePlaying();
      break;
    case EGameState::GameWin:
      GameWin();
      break;
    case EGameState::GameLose:
      GameLose();
      break;
    case EGameState::Shop:
      Shop();
      break;
    default:
      break;
  }
}

// Each entry action: its line, the state, then the event (listeners must see the new state).
// Between them the analytics report (the level index of the current level, 0 when none), made
// after the state so that a report's listeners and the event's agree; nothing on prepare.

void GameController::GamePrepare() {
  Tov::Debugger::LogDebug("[Tovka] GameController.GamePrepare()  游戏准备");
  UpdateState(EGameState::GamePrepare);
  EventManager::Instance().TriggerEvent(GameEvent(EEventType::Game_Prepare));
}

void GameController::GamePlaying() {
  Tov::Debugger::LogDebug("[Tovka] GameController.GamePlaying()  游戏开始");
  UpdateState(EGameState::GamePlaying);
  AnalyticsSDKManager::Instance().LevelStart(GameLevelManager::Instance().GetCurLevelIdx());
  EventManager::Instance().TriggerEvent(GameEvent(EEventType::Game_Playing));
}

void GameController::GameWin() {
  if (!LevelInPlay("GameWin")) return;
  Tov::Debugger::LogDebug("[Tovka] GameController.GameWin()  游戏胜利");
  UpdateState(EGameState::GameWin);
  AnalyticsSDKManager::Instance().LevelComplete(GameLevelManager::Instance().GetCurLevelIdx(), 0);
  EventManager::Instance().TriggerEvent(GameEvent(EEventType::Game_Win));
}

void GameController::GameLose() {
  if (!LevelInPlay("GameLose")) return;
  Tov::Debugger::LogDebug("[Tovka] GameController.GameLose()  游戏失败");
  UpdateState(EGameState::GameLose);
  AnalyticsSDKManager::Instance().LevelFail(GameLevelManager::Instance().GetCurLevelIdx());
  EventManager::Instance().TriggerEvent(GameEvent(EEventType::Game_Lose));
}

void GameController::Shop() {
  Tov::Debugger::LogDebug("[Tovka] GameController.Shop()  游戏商城");
  UpdateState(EGameState::Shop);
  AnalyticsSDKManager::Instance().ShopOpen();
  EventManager::Instance().TriggerEvent(GameEvent(EEventType::System_Shop));
}

// Several things may end a level in the same second (the outcome timer of a win found by the
// spawner, a tester's button); the first one ends it. A level that is over, or not yet started,
// has nothing to end: a second completion would be counted twice by every analytics service.
bool GameController::LevelInPlay(const char* entry) const {
  if (m_gameState == EGameState::GamePlaying) return true;
  Tov::Debugger::LogWarning("[Tovka] GameController.{0}()  忽略：关卡不在进行中  CurState = {1}", entry, m_gameState);
  return false;
}

void GameController::UpdateState(EGameState nextState) {
  if (nextState == m_gameState) return;
  Tov::Debugger::Log("[Tovka] GameController.UpdateState()  CurState = {0}  NextState = {1}", m_gameState, nextState);
  m_gameState = nextState;
}

void GameController::Describe(engine::FieldVisitor& v) {
  MonoSingleton::Describe(v);
  v("m_gameState", m_gameState);
}
