// Inverter: Failure when its child's update gives Success, and Success for every other result
// (Running and Aborted included). The child is updated directly, not ticked: its own
// initialisation and termination hooks do not run and its status does not change.
#pragma once
#include "game/util/bt/Decorator.h"

namespace AI::BT {

class Inverter : public Decorator {
 public:
  explicit Inverter(std::unique_ptr<Behavior> child) : Decorator(std::move(child)) {}

  Status Update() override;
};

}  // namespace AI::BT
