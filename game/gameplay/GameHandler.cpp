#include "game/gameplay/GameHandler.h"

#include <memory>

#include "game/gameplay/Finger.h"
#include "game/singletons/TestReset.h"
#include "game/state/IGameController.h"
#include "game/time/Timer.h"

namespace {

const bool kResetRegistered = [] {
  Tov::TestReset::Register(&GameHandler::ResetForTests);
  return true;
}();

constexpr float kOutcomeDelaySeconds = 1.0f;

// The state change a Win or Lose has asked for and that has not happened yet. A level ends one
// way only: while it is pending, a second request (an enemy reaching a protagonist in the second
// after the win was found, or two protagonists caught together) asks for nothing more.
std::shared_ptr<Utility::Timer>& PendingOutcome() {
  static std::shared_ptr<Utility::Timer> pending;
  return pending;
}

void EndLevel(EGameState state) {
  ::Finger* finger = GameHandler::Finger.get();
  if (finger) finger->set_enabled(false);
  std::shared_ptr<Utility::Timer>& pending = PendingOutcome();
  if (pending && !pending->IsDone()) return;
  pending = Utility::Timer::Start(kOutcomeDelaySeconds, [state] {
    PendingOutcome().reset();
    IGameController::Instance().ChangeState(state);
  });
  // The outcome belongs to the level it decides: when the player leaves that level within the
  // second (the win screen's button after a tester's win), it must not end the next one.
  if (finger) pending->SetOwner(finger->gameObject());
}

}  // namespace

std::vector<engine::Ref<Protagonist>>& GameHandler::Protagonists() {
  static std::vector<engine::Ref<Protagonist>> protagonists;
  return protagonists;
}

void GameHandler::Win() { EndLevel(EGameState::GameWin); }

void GameHandler::Lose() { EndLevel(EGameState::GameLose); }

void GameHandler::ResetForTests() {
  Finger.reset();
  GridRenderer.reset();
  Destination.reset();
  Protagonists().clear();
  PendingOutcome().reset();
}
