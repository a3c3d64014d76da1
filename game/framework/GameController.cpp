/*
 * Routes a requested state to its private entry method, which logs, stores the state through
 * UpdateState and triggers a GameEvent. The event is raised inside the call, so a listener that
 * calls ChangeState again nests a complete second change within the first.
 */
#include "game/framework/GameController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "game/framework/Debugger.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameEvent.h"

BR_REGISTER_COMPONENT(GameController);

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
    // None lands here too, so ChangeState cannot bring the machine back to its initial state.
    default:
      break;
  }
}

// Each entry action: its line, the state, then the event (listeners must see the new state).
// TODO(analytics): the analytics report of each state goes between UpdateState and the event —
// playing: LevelStart(level index); win: LevelComplete(level index, 0); lose: LevelFail(level
// index); shop: ShopOpen(); prepare: none.

void GameController::GamePrepare() {
  Tov::Debugger::LogDebug("[Tovka] GameController.GamePrepare()  游戏准备");
  UpdateState(EGameState::GamePrepare);
  EventManager::Instance().TriggerEvent(GameEvent(EEventType::Game_Prepare));
}

void GameController::GamePlaying() {
  Tov::Debugger::LogDebug("[Tovka] GameController.GamePlaying()  游戏开始");
  UpdateState(EGameState::GamePlaying);
  EventManager::Instance().TriggerEvent(GameEvent(EEventType::Game_Playing));
}

void GameController::GameWin() {
  Tov::Debugger::LogDebug("[Tovka] GameController.GameWin()  游戏胜利");
  UpdateState(EGameState::GameWin);
  EventManager::Instance().TriggerEvent(GameEvent(EEventType::Game_Win));
}

void GameController::GameLose() {
  Tov::Debugger::LogDebug("[Tovka] GameController.GameLose()  游戏失败");
  UpdateState(EGameState::GameLose);
  EventManager::Instance().TriggerEvent(GameEvent(EEventType::Game_Lose));
}

void GameController::Shop() {
  Tov::Debugger::LogDebug("[Tovka] GameController.Shop()  游戏商城");
  UpdateState(EGameState::Shop);
  // Unlike the other four states, this one raises a System_ event type, so shop listeners must
  // subscribe to System_Shop.
  EventManager::Instance().TriggerEvent(GameEvent(EEventType::System_Shop));
}

void GameController::UpdateState(EGameState nextState) {
  // Skips only the transition line and the store; the caller still raises its event. Two
  // GamePlaying requests in a row log one transition but trigger Game_Playing twice.
  if (nextState == m_gameState) return;
  Tov::Debugger::Log("[Tovka] GameController.UpdateState()  CurState = {0}  NextState = {1}", m_gameState, nextState);
  m_gameState = nextState;
}

void GameController::Describe(engine::FieldVisitor& v) {
  MonoSingleton::Describe(v);
  // Hands the field itself to the visitor: a visitor that writes to it changes the state without a
  // log line or an event.
  v("m_gameState", m_gameState);
}
