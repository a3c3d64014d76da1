#include "tests/support/game/HeadlessGame.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/EngineSystems.h"
#include "engine/scene/SceneManager.h"
#include "game/singletons/TestReset.h"
#include "game/top/GameHooks.h"
#include "tests/support/engine/Frames.h"

namespace test_support {

void HeadlessGame::SetUp() {
  dataFolder_.emplace("br_game");
  dataDir = dataFolder_->string();
  Tov::TestReset::All();
  engine::RuntimeConfig cfg;
  cfg.headless = true;
  cfg.seed = 0;
  cfg.dataDir = dataDir;
  cfg.assetsDir = BR_SOURCE_ASSETS_DIR;
  cfg.developmentRun = true;
  runtime = std::make_unique<engine::Runtime>(cfg);
  engine::AddEngineSystems(*runtime);
  script = &engine::Runtime::Get<engine::InputScript>();
  auto hooks = game::MakeAppHooks();
  if (hooks.onStart) hooks.onStart(*runtime, *script);
}

void HeadlessGame::TearDown() {
  runtime.reset();
  Tov::TestReset::All();  // closes the log file before its directory goes
  dataFolder_.reset();
}

bool HeadlessGame::Boot(const std::string& scene) {
  return engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Single);
}

void HeadlessGame::Frames(int n) { test_support::Frames(*runtime, n); }

bool HeadlessGame::RunUntil(const std::function<bool()>& done, int limit) {
  return test_support::RunUntil(*runtime, done, limit);
}

std::string HeadlessGame::Play(const std::string& text, int limit) {
  std::string error;
  if (!script->LoadText(text, "<test script>", &error)) return error;
  for (int i = 0; i < limit && !script->finished() && !script->failed(); ++i) runtime->Frame();
  if (script->failed()) return script->failure();
  if (!script->finished()) return "the script did not finish in " + std::to_string(limit) + " frames";
  return {};
}

}  // namespace test_support
