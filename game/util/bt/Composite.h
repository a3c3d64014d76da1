// Composite: a node over an ordered list of children it owns for its whole life. Children are
// given at construction: an optional first `behavior`, then every element of `behaviors`.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "game/util/bt/Behavior.h"

namespace AI::BT {

using Behaviors = std::vector<std::unique_ptr<Behavior>>;

// Builds a child list from move-only nodes: Children(std::move(a), std::make_unique<B>(...)).
template <class... Nodes>
Behaviors Children(Nodes&&... nodes) {
  Behaviors list;
  list.reserve(sizeof...(nodes));
  (list.emplace_back(std::forward<Nodes>(nodes)), ...);
  return list;
}

class Composite : public Behavior {
 public:
  // Resets every child in order.
  void Reset() override;
  // Aborts itself, then every child in order, running or not (also children never ticked).
  void Abort() override;

  std::size_t ChildCount() const { return children.size(); }

 protected:
  Composite() = default;
  // Throws std::invalid_argument when an element of `behaviors` is missing; a missing `behavior`
  // is simply skipped.
  Composite(std::unique_ptr<Behavior> behavior, Behaviors behaviors);

  Behaviors children;
};

}  // namespace AI::BT
