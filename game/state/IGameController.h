// IGameController: the game's state machine as the subsystems below the game's top see it. Level
// flow, screens and actors ask for a state and read the current one through it; GameController
// (game/top) implements it and provides itself when the program starts, so that the state machine
// can report to level flow and analytics without those including it back.
#pragma once
#include "game/state/EGameState.h"

class IGameController {
 public:
  // Finds or creates the controller exactly as GameController::Instance() does (and throws as it
  // does once the controller is shutting down); std::logic_error when no controller is linked in.
  static IGameController& Instance();
  // The implementation's Instance(); the last one provided wins. Returns true for static initialisers.
  static bool Provide(IGameController& (*instance)());

  virtual EGameState GameState() const = 0;
  virtual bool IsPlaying() const = 0;
  virtual bool IsGameOver() const = 0;
  // Runs the entry actions of `state`; None and unknown values do nothing.
  virtual void ChangeState(EGameState state) = 0;

 protected:
  // Never owned through the interface: the controller is a scene component.
  ~IGameController() = default;
};
