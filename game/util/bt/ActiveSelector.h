// ActiveSelector: a selector that re-evaluates from its first child on every tick, so that a
// higher-priority child takes over as soon as it stops failing. The child at which the previous
// update stopped is aborted when this update stops at another child or fails through all of them.
//
// Initialisation makes the last child "previous": the first update after (re)initialisation aborts
// the last child unless it stops there with a result other than Failure.
#pragma once
#include "game/util/bt/Selector.h"

namespace AI::BT {

class ActiveSelector : public Selector {
 public:
  // Throws std::invalid_argument without any child.
  explicit ActiveSelector(std::unique_ptr<Behavior> behavior, Behaviors behaviors = {});

  void OnInitialize() override;
  Status Update() override;
};

}  // namespace AI::BT
