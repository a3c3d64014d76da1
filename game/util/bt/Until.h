// Until: keeps ticking its child until the child gives `result`, then succeeds; any other result
// reports Running. The child is ticked with its full lifecycle, so a child that finishes with the
// wrong result is initialised again on the next tick.
#pragma once
#include "game/util/bt/Decorator.h"

namespace AI::BT {

class Until : public Decorator {
 public:
  // Throws std::invalid_argument ("Must be success or failure") for Running, which would make the
  // node wait on a child that has not finished. Success, Failure and Aborted are accepted.
  Until(Status result, std::unique_ptr<Behavior> child);

  Status Update() override;

 protected:
  Status result;
};

}  // namespace AI::BT
