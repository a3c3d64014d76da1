// A headless frame of the busiest level (Level_03) in play: 30 chasers on the navigation mesh and
// every block landed and carving. Boots the game as the executable does and jumps to the level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/DragObject.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/EnemySpawner.h"
#include "game/level/GameLevelManager.h"
#include "game/singletons/TestReset.h"
#include "game/top/GameController.h"
#include "game/top/GameHooks.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

void BM_BusiestLevelFrame(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("br-bench-level-" + std::to_string(std::random_device()()));
  fs::create_directories(dir);
  Tov::TestReset::All();
  Debug::SetConsoleEcho(false);
  RuntimeConfig cfg;
  cfg.dataDir = dir.string();
  auto rt = std::make_unique<Runtime>(cfg);
  AddEngineSystems(*rt);
  auto& script = Runtime::Get<InputScript>();
  auto hooks = game::MakeAppHooks();
  hooks.onStart(*rt, script);
  SceneManager::LoadScene("Boot");
  auto prepared = [] { return GameController::Instance().GameState() == EGameState::GamePrepare; };
  for (int i = 0; i < 600 && !prepared(); ++i) rt->Frame();
  GameLevelManager::Instance().LoadLevel(3010103);
  for (int i = 0; i < 5; ++i) rt->Frame();
  auto onLevel3 = [&] {
    Scene* s = SceneManager::GetSceneByName("Level_03");
    return prepared() && s && s->isLoaded() && !SceneManager::GetSceneByName("GameLoading");
  };
  for (int i = 0; i < 600 && !onLevel3(); ++i) rt->Frame();
  if (!onLevel3()) {
    state.SkipWithError("Level_03 did not load");
    return;
  }
  for (int i = 0; i < 10; ++i) rt->Frame();  // the change's last steps: GamePrepare
  GameController::Instance().ChangeState(EGameState::GamePlaying);
  // Thirty chasers in a ring outside the pen, on the field.
  for (int i = 0; i < 30; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / 30.0f;
    Vector3 at{8.0f * std::cos(a), 0.0f, 0.5f + 11.0f * std::sin(a)};
    if (GameObject* e = Instantiate(PrefabRef{"Enemy"}, at, Quaternion::identity()))
      if (auto* enemy = e->GetComponent<Enemy>()) EnemySpawner::JoinPool(*enemy);
  }
  for (NavMeshObstacle* o : FindObjectsOfType<NavMeshObstacle>()) o->set_carving(true);
  for (int i = 0; i < 60; ++i) rt->Frame();  // everyone under way, the carving applied
  state.counters["enemies_at_start"] = static_cast<double>(FindObjectsOfType<Enemy>().size());
  if (GameController::Instance().GameState() != EGameState::GamePlaying) {
    state.SkipWithError("the level is not in play");
    return;
  }
  for (auto _ : state) rt->Frame();
  state.counters["enemies"] = static_cast<double>(FindObjectsOfType<Enemy>().size());
  rt.reset();
  Tov::TestReset::All();
  fs::remove_all(dir);
}
// A fixed number of frames: the level moves on (chasers arrive), so every run sees the same frames.
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
