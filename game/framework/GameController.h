// GameController: the game's state machine (prepare, playing, win, lose, shop). Every ChangeState
// logs its entry line, stores the new state and then raises the state's event at once on the event
// manager, so that every listener already reads the new state. Any state may follow any state;
// asking for the current state again repeats the entry line and the event. Persistent singleton.
#pragma once
#include "game/framework/EGameState.h"
#include "game/framework/MonoSingleton.h"

class GameController : public Tov::MonoSingleton<GameController> {
 public:
  EGameState GameState() const { return m_gameState; }
  bool IsPlaying() const { return m_gameState == EGameState::GamePlaying; }
  bool IsGameOver() const { return m_gameState == EGameState::GameWin || m_gameState == EGameState::GameLose; }

  // Runs the entry actions of `state`; None and unknown values do nothing.
  void ChangeState(EGameState state);

  void Describe(engine::FieldVisitor& v) override;

 private:
  void GamePrepare();
  void GamePlaying();
  void GameWin();
  void GameLose();
  void Shop();
  void UpdateState(EGameState nextState);

  EGameState m_gameState = EGameState::None;
};
