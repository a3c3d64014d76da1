/*
 * Builds and ends a windowless game, resetting the process-wide state on both sides so that
 * consecutive runs in one process begin alike.
 */
#include "game/top/HeadlessStart.h"

#include "engine/platform/EngineSystems.h"
#include "engine/platform/InputScript.h"
#include "game/singletons/TestReset.h"
#include "game/top/GameHooks.h"

namespace game {

std::unique_ptr<engine::Runtime> StartHeadless(const HeadlessOptions& options) {
  Tov::TestReset::All();
  engine::RuntimeConfig cfg;
  cfg.headless = true;
  cfg.seed = options.seed;
  cfg.dataDir = options.dataDir;
  cfg.assetsDir = options.assetsDir;
  cfg.developmentRun = options.developmentRun;
  auto runtime = std::make_unique<engine::Runtime>(cfg);
  engine::AddEngineSystems(*runtime);
  engine::AppHooks hooks = MakeAppHooks();
  // Runs last because the hook receives the finished runtime and registers its commands on the
  // script.
  if (hooks.onStart) hooks.onStart(*runtime, engine::Runtime::Get<engine::InputScript>());
  return runtime;
}

void StopHeadless(std::unique_ptr<engine::Runtime>& runtime) {
  // Resetting an empty pointer does nothing, so a second stop merely repeats the state reset.
  runtime.reset();
  Tov::TestReset::All();
}

}  // namespace game
