/*
 * Builds a guarded action out of a two-child parallel.
 */
#include "game/util/bt/Monitor.h"

#include <stdexcept>

namespace AI::BT {

Monitor::Monitor(std::unique_ptr<Behavior> condition, std::unique_ptr<Behavior> action)
    : Parallel(Policy::Or, Policy::Or) {
  if (!condition || !action) throw std::invalid_argument("a monitor needs a condition and an action");
  // The condition goes first, so its Failure returns from Parallel::Update before the action is
  // ticked in that pass.
  children.push_back(std::make_unique<ToMonitoringMode>(std::move(condition)));
  children.push_back(std::move(action));
}

Status Monitor::ToMonitoringMode::Update() {
  return child->Update() == Status::Success ? Status::Running : Status::Failure;
}

}  // namespace AI::BT
