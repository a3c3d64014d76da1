// GameController: the game's state machine (prepare, playing, win, lose, shop). Every ChangeState
// logs its entry line, stores the new state and then raises the state's event at once on the event
// manager, so that every listener already reads the new state. A level ends once and only after it
// was played: GameWin and GameLose are taken only from GamePlaying, whoever asks (the outcome
// timer, a screen's button, the debug panel); any other request is refused with a warning line and
// reports nothing. Every other state may follow any state, and asking for the current one again
// repeats the entry line and the event. Persistent singleton.
// The subsystems below reach it as IGameController (game/state); it reports to level flow and
// analytics directly.
#pragma once
#include "game/singletons/MonoSingleton.h"
#include "game/state/IGameController.h"

class GameController : public Tov::MonoSingleton<GameController>, public IGameController {
 public:
  // Both bases have one: the controller is the singleton's.
  static GameController& Instance() { return MonoSingleton::Instance(); }

  EGameState GameState() const override { return m_gameState; }
  bool IsPlaying() const override { return m_gameState == EGameState::GamePlaying; }
  bool IsGameOver() const override { return m_gameState == EGameState::GameWin || m_gameState == EGameState::GameLose; }

  // Runs the entry actions of `state`; None and unknown values do nothing.
  void ChangeState(EGameState state) override;

  void Describe(engine::FieldVisitor& v) override;

 private:
  void GamePrepare();
  void GamePlaying();
  void GameWin();
  void GameLose();
  void Shop();
  // True while a level is in play; otherwise logs why `entry` is refused.
  bool LevelInPlay(const char* entry) const;
  void UpdateState(EGameState nextState);

  EGameState m_gameState = EGameState::None;
};
