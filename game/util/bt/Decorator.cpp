/*
 * Holds one child and hands Reset and Abort on to it.
 */
#include "game/util/bt/Decorator.h"

#include <stdexcept>

namespace AI::BT {

Decorator::Decorator(std::unique_ptr<Behavior> child) : child(std::move(child)) {
  // `this->` matters: the plain name is the parameter, emptied by the move.
  if (!this->child) throw std::invalid_argument("a decorator needs a child");
}

void Decorator::Reset() { child->Reset(); }

void Decorator::Abort() {
  Behavior::Abort();
  child->Abort();
}

}  // namespace AI::BT
