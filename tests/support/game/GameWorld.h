// The fixture of the suites that test one game library on its own: a temporary data directory, the
// game's process-wide state reset, every log line captured, and a one-scene world ("Level") whose
// runtime writes into that directory. No game is started: the test adds what it needs.
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "tests/support/engine/LogCapture.h"
#include "tests/support/engine/TempDir.h"
#include "tests/support/engine/World.h"
#include "tests/support/game/FreshGameState.h"

namespace test_support {

// Frames of 0.25 s: whole seconds of game and real time pass in whole frames.
inline void QuarterSecondFrames(engine::RuntimeConfig& config) { config.fixedFrameStep = 0.25; }

class GameWorld : public ::testing::Test {
 protected:
  // `configure` may change the runtime's settings (the data directory already set) before it starts.
  explicit GameWorld(const std::function<void(engine::RuntimeConfig&)>& configure = {})
      : world(Config(dataDir, configure)), rt(world.runtime), scene(&world.scene) {}

  void Frames(int n) { world.Frames(n); }

  // Destroyed in reverse: the world, the hook, the game's state (closing its log file), the directory.
  TempDir dataDir{"br_game_world"};
  FreshGameState fresh;
  LogCapture log;
  World world;
  engine::Runtime& rt;
  engine::Scene* scene;

 private:
  static engine::RuntimeConfig Config(const TempDir& dir,
                                      const std::function<void(engine::RuntimeConfig&)>& configure) {
    engine::RuntimeConfig config;
    config.dataDir = dir.string();
    if (configure) configure(config);
    return config;
  }
};

}  // namespace test_support
