// The game's process-wide state (singletons, switches, the log file) reset when it starts and
// again when it goes, so that no test sees what another left behind.
#pragma once
#include "game/singletons/TestReset.h"

namespace test_support {

class FreshGameState {
 public:
  FreshGameState() { Tov::TestReset::All(); }
  ~FreshGameState() { Tov::TestReset::All(); }
  FreshGameState(const FreshGameState&) = delete;
  FreshGameState& operator=(const FreshGameState&) = delete;
};

}  // namespace test_support
