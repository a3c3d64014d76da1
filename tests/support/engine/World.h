// A one-scene world: a headless runtime with every engine system in its phase order and one
// scene made by code ("Level" unless told), active and live at once.
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/EngineSystems.h"
#include "tests/support/engine/Frames.h"

namespace test_support {

class World {
 public:
  explicit World(engine::RuntimeConfig config = {}, const std::string& sceneName = "Level")
      : runtime(std::move(config)), scene(runtime.CreateScene(sceneName)) {
    engine::AddEngineSystems(runtime);
    runtime.SetActiveScene(scene);
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void Frames(int n) { test_support::Frames(runtime, n); }
  bool RunUntil(const std::function<bool()>& done, int limit = 600) {
    return test_support::RunUntil(runtime, done, limit);
  }

  engine::Runtime runtime;
  engine::Scene& scene;
};

}  // namespace test_support
