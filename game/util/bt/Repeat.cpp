#include "game/util/bt/Repeat.h"

#include <stdexcept>

namespace AI::BT {

Repeat::Repeat(std::uint32_t limit, std::unique_ptr<Behavior> child) : Decorator(std::move(child)), limit(limit) {
  if (limit == 0) throw std::invalid_argument("a repeat needs a limit of at least 1");
}

void Repeat::OnInitialize() { counter = 0; }

Status Repeat::Update() {
  for (;;) {
    const Status result = child->Tick();
    if (result == Status::Failure || result == Status::Running) return result;
    // Counting up to (not past) the limit: an Update() without initialisation after the limit was
    // reached ends each further round with Success instead of running on for ever.
    if (++counter >= limit) {
      counter = limit;
      return Status::Success;
    }
  }
}

}  // namespace AI::BT
