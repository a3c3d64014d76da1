// Retry: gives its child up to `maxAttempts` further tries after failures in a row. A failure
// within the allowance reports Running so that the child is tried again on the next tick; the
// failure beyond it reports Failure. Success, or that final Failure, starts the count again.
#pragma once
#include <cstdint>

#include "game/util/bt/Decorator.h"

namespace AI::BT {

class Retry : public Decorator {
 public:
  Retry(std::uint32_t maxCount, std::unique_ptr<Behavior> child) : Decorator(std::move(child)), maxAttempts(maxCount) {}

  Status Update() override;
  // Resets the child and forgets the failures counted so far.
  void Reset() override;

 protected:
  std::uint32_t maxAttempts;
  std::uint32_t attempt = 0;
};

}  // namespace AI::BT
