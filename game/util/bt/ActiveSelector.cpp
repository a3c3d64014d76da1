/*
 * Restarts the selector's search on each update and aborts the child left behind when the search
 * stops somewhere else.
 */
#include "game/util/bt/ActiveSelector.h"

namespace AI::BT {

ActiveSelector::ActiveSelector(std::unique_ptr<Behavior> behavior, Behaviors behaviors)
    : Selector(std::move(behavior), std::move(behaviors)) {
  ActiveSelector::OnInitialize();
}

void ActiveSelector::OnInitialize() {
  index = static_cast<std::int32_t>(children.size()) - 1;
  currentChild = children.back().get();
}

Status ActiveSelector::Update() {
  // Must be read before the base class restarts the search and changes index.
  const std::int32_t previous = index;
  Selector::OnInitialize();
  const Status result = Selector::Update();
  // An index equal to the child count names no child, so there is nothing to abort.
  if (previous != static_cast<std::int32_t>(children.size()) && previous != index) {
    children[previous]->Abort();
  }
  return result;
}

}  // namespace AI::BT
