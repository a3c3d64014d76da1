// Test-only: puts the game's process-wide state back to a fresh start. Every test builds a new
// engine::Runtime; singletons, the log façade and the start-up object remember things across runtimes
// (a quit sets the singletons' shutting-down flags for good), so a test fixture calls
// Tov::TestReset::All() before creating its runtime (game::StartHeadless, game/top/HeadlessStart.h,
// does so for the suites, the level checker and the benchmarks). The executable never calls it.
#pragma once

namespace Tov {

class TestReset {
 public:
  // Each singleton class registers its own reset the first time it is used.
  static void Register(void (*reset)());
  // For process-wide services that the resets above may still use (the log façade, the console
  // flag, the start-up object): these run after all of them. Registered from static initialisers.
  static void RegisterLast(void (*reset)());
  // Runs every registered reset, then every last one.
  static void All();
};

}  // namespace Tov
