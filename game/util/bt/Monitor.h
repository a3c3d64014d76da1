// Monitor: runs `action` while `condition` keeps succeeding. It fails as soon as the condition
// gives anything but Success, and otherwise ends with the action's first Success or Failure.
// Built as a parallel (Or / Or) over the condition, held in monitoring mode, and the action.
#pragma once
#include "game/util/bt/Decorator.h"
#include "game/util/bt/Parallel.h"

namespace AI::BT {

class Monitor : public Parallel {
 public:
  // Throws std::invalid_argument when either node is missing.
  Monitor(std::unique_ptr<Behavior> condition, std::unique_ptr<Behavior> action);

 private:
  // Turns the condition's Success into Running, so that it never ends the parallel by succeeding,
  // and anything else into Failure. The condition is updated directly, without its lifecycle.
  class ToMonitoringMode : public Decorator {
   public:
    explicit ToMonitoringMode(std::unique_ptr<Behavior> condition) : Decorator(std::move(condition)) {}

    Status Update() override;
  };
};

}  // namespace AI::BT
