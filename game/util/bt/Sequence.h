// Sequence: runs its children in order until one does not succeed. Children that finish at once
// are passed within the same tick; a running child is resumed on the next tick.
#pragma once
#include <cstdint>

#include "game/util/bt/Composite.h"

namespace AI::BT {

class Sequence : public Composite {
 public:
  // Throws std::invalid_argument without any child.
  explicit Sequence(std::unique_ptr<Behavior> behavior, Behaviors behaviors = {});

  void OnInitialize() override;
  // The first result other than Success, or Success once the last child has succeeded.
  Status Update() override;

 protected:
  std::int32_t index = 0;
  Behavior* currentChild = nullptr;  // one of `children`
};

}  // namespace AI::BT
