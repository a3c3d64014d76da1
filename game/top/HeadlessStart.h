// The game started headless, as its executable starts it but without a window or a first scene:
// for the level checker, the test suites and the benchmarks, which each run many such games in one
// process. One place says what that takes, so that what they run is what the player runs.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"

namespace game {

struct HeadlessOptions {
  std::string dataDir;    // the run's own data directory (saves, Debug.log)
  std::string assetsDir;  // empty: found as the executable finds them
  uint64_t seed = 0;
  // The debug layer and development logging, as a tester's run has them (a release build has no
  // debug layer, whatever this says).
  bool developmentRun = true;
};

// Puts the game's process-wide state back to a fresh start (a game run before in this process
// leaves singletons and the log file behind), then makes a headless runtime on the fixed frame step
// with the engine's systems and the game's start-up (log file, cheat keys, script commands). Loads
// no scene: the caller loads the first one (SceneManager::LoadScene("Boot"), or a level).
std::unique_ptr<engine::Runtime> StartHeadless(const HeadlessOptions& options);

// Ends a game StartHeadless began (or one already ended): the runtime goes, then the process-wide
// state, which closes the log file so that the data directory can be removed.
void StopHeadless(std::unique_ptr<engine::Runtime>& runtime);

}  // namespace game
