/*
 * Keeps one function pointer, which Provide sets and Instance calls on every request, so no
 * controller object is cached here.
 */
#include "game/state/IGameController.h"

#include <stdexcept>

namespace {

// Constant-initialised, so it is already null before any static initialiser calls Provide and
// cannot be reset afterwards.
IGameController& (*provided)() = nullptr;

}  // namespace

IGameController& IGameController::Instance() {
  if (!provided) throw std::logic_error("[Tovka] no game controller in this program");
  return provided();
}

bool IGameController::Provide(IGameController& (*instance)()) {
  provided = instance;
  return true;
}
