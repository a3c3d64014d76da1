/*
 * Starts the game in a data directory of its own and steps it frame by frame for the tests. SetUp
 * makes the directory before StartHeadless, whose options name it, and takes the input script from
 * the runtime that this starts. Frames, RunUntil and Play go through that runtime, so they need
 * SetUp first.
 */
#include "tests/support/game/HeadlessGame.h"

#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/top/HeadlessStart.h"
#include "tests/support/engine/Frames.h"

namespace test_support {

void HeadlessGame::SetUp() {
  dataFolder_.emplace("br_game");
  dataDir = dataFolder_->string();
  game::HeadlessOptions options;
  options.dataDir = dataDir;
  options.assetsDir = BR_SOURCE_ASSETS_DIR;
  runtime = game::StartHeadless(options);
  script = &engine::Runtime::Get<engine::InputScript>();
}

void HeadlessGame::TearDown() {
  game::StopHeadless(runtime);  // closes the log file before its directory goes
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
  // Both flags are read before each frame, so a script ending in the last allowed frame is still
  // judged below.
  for (int i = 0; i < limit && !script->finished() && !script->failed(); ++i) runtime->Frame();
  if (script->failed()) return script->failure();
  if (!script->finished()) return "the script did not finish in " + std::to_string(limit) + " frames";
  return {};
}

}  // namespace test_support
