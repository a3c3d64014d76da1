#include "game/util/bt/Selector.h"

#include <stdexcept>

namespace AI::BT {

Selector::Selector(std::unique_ptr<Behavior> behavior, Behaviors behaviors)
    : Composite(std::move(behavior), std::move(behaviors)) {
  if (children.empty()) throw std::invalid_argument("a selector needs at least one child");
  // Set up as initialisation would, so that an Update() from a decorator that bypasses Tick()
  // finds a child to run.
  Selector::OnInitialize();
}

void Selector::OnInitialize() {
  index = 0;
  currentChild = children.front().get();
}

Status Selector::Update() {
  const auto count = static_cast<std::int32_t>(children.size());
  for (;;) {
    const Status result = currentChild->Tick();
    if (result != Status::Failure) return result;
    // Stop at the count (ActiveSelector relies on "failed through all" reading as the count).
    if (++index >= count) {
      index = count;
      return Status::Failure;
    }
    currentChild = children[index].get();
  }
}

}  // namespace AI::BT
