/*
 * Turns waiting for one particular result into Running or Success.
 */
#include "game/util/bt/Until.h"

#include <stdexcept>

namespace AI::BT {

Until::Until(Status result, std::unique_ptr<Behavior> child) : Decorator(std::move(child)), result(result) {
  if (result == Status::Running) throw std::invalid_argument("Must be success or failure");
}

// With `result` set to Failure, a failing child makes this node succeed.
Status Until::Update() { return child->Tick() == result ? Status::Success : Status::Running; }

}  // namespace AI::BT
