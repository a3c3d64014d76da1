// Decorator: a node that wraps exactly one child, owned for its whole life.
#pragma once
#include <memory>

#include "game/util/bt/Behavior.h"

namespace AI::BT {

class Decorator : public Behavior {
 public:
  // Resets the child.
  void Reset() override;
  // Aborts itself, then the child.
  void Abort() override;

 protected:
  // Throws std::invalid_argument without a child.
  explicit Decorator(std::unique_ptr<Behavior> child);

  std::unique_ptr<Behavior> child;
};

}  // namespace AI::BT
