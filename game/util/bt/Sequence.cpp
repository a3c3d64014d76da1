#include "game/util/bt/Sequence.h"

#include <stdexcept>

namespace AI::BT {

Sequence::Sequence(std::unique_ptr<Behavior> behavior, Behaviors behaviors)
    : Composite(std::move(behavior), std::move(behaviors)) {
  if (children.empty()) throw std::invalid_argument("a sequence needs at least one child");
  // Set up as initialisation would, so that an Update() from a decorator that bypasses Tick()
  // finds a child to run.
  Sequence::OnInitialize();
}

void Sequence::OnInitialize() {
  index = 0;
  currentChild = children.front().get();
}

Status Sequence::Update() {
  const auto count = static_cast<std::int32_t>(children.size());
  for (;;) {
    const Status result = currentChild->Tick();
    if (result != Status::Success) return result;
    // Stop at the count: a sequence updated again without initialisation re-runs its last child
    // instead of stepping past the end.
    if (++index >= count) {
      index = count;
      return Status::Success;
    }
    currentChild = children[index].get();
  }
}

}  // namespace AI::BT
