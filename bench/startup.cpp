// Start-up to the first GamePrepare, headless: the runtime and the executable's systems, the Boot
// scene, the save (first launch: no files; returning player: both files decrypted), the level
// table, and the scene change that brings in the loading screen, the first level and the UI.
// Headless frames run back to back, so the time is the work itself; `frames` says how many frames
// it spans, and `at_60fps_s` what those frames take at least on a device drawing 60 a second.
// Beside it, the check every scene change makes before it unloads anything (each requested scene
// built once where nothing wakes), which runs in the frame of the request.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMeshBakeCache.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/ParsedFileCache.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "game/level/GameLevelManager.h"
#include "game/level/SceneLoadCheck.h"
#include "game/singletons/TestReset.h"
#include "game/top/GameController.h"
#include "game/top/GameHooks.h"

namespace {

namespace fs = std::filesystem;

class TempDirectory {
 public:
  TempDirectory() : path_(fs::temp_directory_path() / ("br-bench-startup-" + std::to_string(std::random_device()()))) {
    fs::create_directories(path_);
  }
  ~TempDirectory() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  void Empty() const {
    for (auto& entry : fs::directory_iterator(path_)) fs::remove_all(entry.path());
  }

 private:
  fs::path path_;
};

std::unique_ptr<engine::Runtime> MakeRuntime(const fs::path& dataDir) {
  Tov::TestReset::All();
  engine::RuntimeConfig cfg;
  cfg.headless = true;
  cfg.dataDir = dataDir.string();
  cfg.assetsDir = BR_SOURCE_ASSETS_DIR;
  auto rt = std::make_unique<engine::Runtime>(cfg);
  engine::AddEngineSystems(*rt);
  auto& script = engine::Runtime::Get<engine::InputScript>();
  auto hooks = game::MakeAppHooks();
  if (hooks.onStart) hooks.onStart(*rt, script);
  return rt;
}

// Returns the frames run; -1 when GamePrepare never came.
int BootToPrepare(engine::Runtime& rt) {
  if (!engine::SceneManager::LoadScene("Boot")) return -1;
  for (int frames = 0; frames < 600; ++frames) {
    if (GameController::Instance().GameState() == EGameState::GamePrepare) return frames;
    rt.Frame();
  }
  return -1;
}

void StartUp(benchmark::State& state, bool returningPlayer) {
  engine::Debug::SetConsoleEcho(false);
  TempDirectory dir;
  if (returningPlayer) {
    auto rt = MakeRuntime(dir.path());
    BootToPrepare(*rt);
    rt->Shutdown();  // the quit saves both files
  }
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!returningPlayer) dir.Empty();
    state.ResumeTiming();
    auto rt = MakeRuntime(dir.path());
    frames = BootToPrepare(*rt);
    state.PauseTiming();
    if (frames < 0) state.SkipWithError("GamePrepare was not reached");
    rt.reset();
    Tov::TestReset::All();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["at_60fps_s"] = frames / 60.0;
}

void BM_StartUpToPrepareFirstLaunch(benchmark::State& state) { StartUp(state, false); }
void BM_StartUpToPrepareReturningPlayer(benchmark::State& state) { StartUp(state, true); }
BENCHMARK(BM_StartUpToPrepareFirstLaunch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpToPrepareReturningPlayer)->Unit(benchmark::kMillisecond);

void BM_SceneLoadCheck(benchmark::State& state, const char* scene) {
  engine::Debug::SetConsoleEcho(false);
  TempDirectory dir;
  auto rt = MakeRuntime(dir.path());
  for (auto _ : state) benchmark::DoNotOptimize(SceneLoadCheck::WhyNotLoadable(scene));
  rt.reset();
  Tov::TestReset::All();
}
BENCHMARK_CAPTURE(BM_SceneLoadCheck, GameUI, "GameUI")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneLoadCheck, Level_01, "Level_01")->Unit(benchmark::kMicrosecond);

}  // namespace

// A level change from GamePrepare to the next GamePrepare, Level_02 and Level_03 in turn: the
// check, the loading screen, the unload, the load of the level and the UI, and the bake. Frames run
// back to back; `frames` says how many it spans.
// `revisit`: both levels were played before in the run (a retry, the next round of the two), so
// what the run keeps of a level (its baked navigation layers, its parsed scene file) is there.
// `first_visit`: that is dropped before every change, as for a level played the first time in the
// run (the UI scene and the prefabs, parsed by the run's earlier changes, stay); its navigation
// layers come from the file an earlier run kept in the data directory.
// `fresh_install`: those files are removed too, as for a level never played on this machine; its
// layers come from the bake the build ships with the game (build/<preset>/navmesh).
// `first_run`: nor is there a shipped bake (a level edited after the build): the bake itself runs.
static int RunChange(engine::Runtime& rt, int level, const char* scene) {
  GameLevelManager::Instance().LoadLevel(level);
  auto arrived = [&] {
    engine::Scene* s = engine::SceneManager::GetSceneByName(scene);
    return GameController::Instance().GameState() == EGameState::GamePrepare && s && s->isLoaded() &&
           !engine::SceneManager::GetSceneByName("GameLoading");
  };
  int frames = 0;
  do {
    rt.Frame();
    ++frames;
  } while (!arrived() && frames < 600);
  return frames;
}

// Apart, so that a profiler can count only the measured changes
// (callgrind --toggle-collect='*ChangeLevel*'; the revisit's first round goes through RunChange).
[[gnu::noinline]] int ChangeLevel(engine::Runtime& rt, int level, const char* scene) {
  return RunChange(rt, level, scene);
}

enum class Visit { Again, FirstInRun, FreshInstall, FirstOnMachine };

static void ForgetWhatTheRunKept(Visit visit, const char* scene) {
  engine::NavMeshBakeCache& bakes = engine::Runtime::Get<engine::NavMeshWorld>().bakeCache();
  bakes.Clear();
  const bool neverPlayedHere = visit == Visit::FreshInstall || visit == Visit::FirstOnMachine;
  if (neverPlayedHere && !bakes.directory().empty()) fs::remove_all(bakes.directory());
  if (visit == Visit::FirstOnMachine) bakes.SetShippedDirectory({});
  engine::Runtime::Get<engine::SceneManager>().parsedFiles().Forget(engine::SceneFile::ScenePath(scene));
}

static void BM_LevelChange(benchmark::State& state, Visit visit) {
  engine::Debug::SetConsoleEcho(false);
  TempDirectory dir;
  auto rt = MakeRuntime(dir.path());
  if (BootToPrepare(*rt) < 0) {
    state.SkipWithError("GamePrepare was not reached");
    return;
  }
  const int levels[] = {3010102, 3010103};
  const char* scenes[] = {"Level_02", "Level_03"};
  if (visit == Visit::FreshInstall &&
      engine::Runtime::Get<engine::NavMeshWorld>().bakeCache().ShippedFileFor(scenes[0]).empty()) {
    state.SkipWithError("no shipped bakes (the build makes them: target br_navbakes)");
    return;
  }
  // Both levels played once, so that what the run and the machine keep of them is there.
  if (visit == Visit::Again || visit == Visit::FirstInRun) {
    for (int turn : {0, 1}) {
      RunChange(*rt, levels[turn], scenes[turn]);
      for (int i = 0; i < 10; ++i) rt->Frame();
    }
  }
  int turn = 0, frames = 0;
  for (auto _ : state) {
    if (visit != Visit::Again) {
      state.PauseTiming();
      ForgetWhatTheRunKept(visit, scenes[turn]);
      state.ResumeTiming();
    }
    const char* scene = scenes[turn];
    frames = ChangeLevel(*rt, levels[turn], scene);
    turn = 1 - turn;
    if (frames >= 600) state.SkipWithError(("no GamePrepare on " + std::string(scene)).c_str());
    state.PauseTiming();
    for (int i = 0; i < 10; ++i) rt->Frame();  // the change's last steps
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  rt.reset();
  Tov::TestReset::All();
}
BENCHMARK_CAPTURE(BM_LevelChange, revisit, Visit::Again)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelChange, first_visit, Visit::FirstInRun)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelChange, fresh_install, Visit::FreshInstall)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelChange, first_run, Visit::FirstOnMachine)->Unit(benchmark::kMillisecond);
