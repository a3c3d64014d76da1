// Every line logged while it lives, the game's plain lines and warnings (off by default) included.
#pragma once
#include "game/logging/Debugger.h"
#include "tests/support/engine/LogCapture.h"

namespace test_support {

class GameLogCapture : public LogCapture {
 public:
  GameLogCapture() { Tov::Debugger::SetSwitches(true, true); }
  ~GameLogCapture() { Tov::Debugger::SetSwitches(true, false); }
  GameLogCapture(const GameLogCapture&) = delete;
  GameLogCapture& operator=(const GameLogCapture&) = delete;
};

}  // namespace test_support
