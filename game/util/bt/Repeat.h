// Repeat: ticks its child until it has succeeded `limit` times, then succeeds. A round that ends
// in Failure or Running is passed up at once; an Aborted round counts like a success. Rounds that
// finish at once run within the same tick. The child is not reset between rounds.
#pragma once
#include <cstdint>

#include "game/util/bt/Decorator.h"

namespace AI::BT {

class Repeat : public Decorator {
 public:
  // Throws std::invalid_argument for a `limit` of 0, which could never be reached.
  Repeat(std::uint32_t limit, std::unique_ptr<Behavior> child);

  void OnInitialize() override;
  Status Update() override;

 protected:
  std::uint32_t limit;
  std::uint32_t counter = 0;
};

}  // namespace AI::BT
