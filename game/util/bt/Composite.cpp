/*
 * Collects the children into one list, first `behavior` and then `behaviors`, and passes Reset and
 * Abort down it.
 */
#include "game/util/bt/Composite.h"

#include <stdexcept>

namespace AI::BT {

Composite::Composite(std::unique_ptr<Behavior> behavior, Behaviors behaviors) {
  children.reserve(behaviors.size() + 1);
  if (behavior) children.push_back(std::move(behavior));
  for (auto& child : behaviors) {
    // Throwing here also destroys the nodes already moved into `children`.
    if (!child) throw std::invalid_argument("a composite's further children may not be missing");
    children.push_back(std::move(child));
  }
}

void Composite::Reset() {
  for (auto& child : children) child->Reset();
}

void Composite::Abort() {
  Behavior::Abort();
  for (auto& child : children) child->Abort();
}

}  // namespace AI::BT
