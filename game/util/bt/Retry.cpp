#include "game/util/bt/Retry.h"

namespace AI::BT {

Status Retry::Update() {
  const Status result = child->Tick();
  if (result == Status::Success) {
    attempt = 0;
    return Status::Success;
  }
  if (result != Status::Failure) return result;
  // attempt + 1 > maxAttempts, written so that it cannot wrap.
  if (attempt >= maxAttempts) {
    attempt = 0;
    return Status::Failure;
  }
  ++attempt;
  return Status::Running;
}

void Retry::Reset() {
  Decorator::Reset();
  attempt = 0;
}

}  // namespace AI::BT
