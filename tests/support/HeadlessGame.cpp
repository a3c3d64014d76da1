/*
 * Gives each test a complete game without a window, in its own temporary data directory, and
 * drives it frame by frame. SetUp resets the global state, starts capturing log lines, builds the
 * runtime and runs the game's start hook; TearDown undoes this in nearly reverse order. A test
 * then loads a scene and advances it by a frame count, a condition or an input script.
 */
#include "tests/support/HeadlessGame.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/EngineSystems.h"
#include "engine/scene/SceneManager.h"
#include "game/singletons/TestReset.h"
#include "game/top/GameHooks.h"

namespace test_support {

void HeadlessGame::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "br_game_XXXXXX").string();
  // mkdtemp replaces the X characters in the string itself, so pattern holds the real path
  // afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dataDir = pattern;
  Tov::TestReset::All();
  engine::Debug::SetConsoleEcho(false);
  // Added before the runtime exists, so its start-up messages are captured as well.
  hook_ = engine::Debug::AddHook([this](const std::string& m, const std::string&, engine::LogType t) {
    log.push_back({m, t});
  });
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
  // The runtime goes first, while the hook is still in place to record what it logs on the way
  // down.
  runtime.reset();
  Tov::TestReset::All();  // closes the log file before its directory goes
  engine::Debug::RemoveHook(hook_);
  std::error_code ec;
  // The error code overload does not throw, so a failed removal cannot break the teardown.
  std::filesystem::remove_all(dataDir, ec);
}

bool HeadlessGame::Boot(const std::string& scene) {
  return engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Single);
}

void HeadlessGame::Frames(int n) {
  for (int i = 0; i < n; ++i) runtime->Frame();
}

bool HeadlessGame::RunUntil(const std::function<bool()>& done, int limit) {
  // Checks before each frame and once more after the last: with a limit of 0 no frame runs, but
  // the condition is still tested.
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    runtime->Frame();
  }
  return done();
}

std::string HeadlessGame::Play(const std::string& text, int limit) {
  std::string error;
  // Text that does not parse returns its error before any frame runs.
  if (!script->LoadText(text, "<test script>", error)) return error;
  for (int i = 0; i < limit && !script->finished() && !script->failed(); ++i) runtime->Frame();
  if (script->failed()) return script->failure();
  if (!script->finished()) return "the script did not finish in " + std::to_string(limit) + " frames";
  return {};
}

int HeadlessGame::CountLog(const std::string& part) const {
  int n = 0;
  for (auto& l : log)
    if (l.message.find(part) != std::string::npos) ++n;
  return n;
}

}  // namespace test_support
