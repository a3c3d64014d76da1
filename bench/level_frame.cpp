// A headless frame of the busiest level (Level_03) in play: N chasers on the navigation mesh and
// every block landed and carving. Boots the game as the executable does and jumps to the level.
// Besides the mean, each run reports the median and 95th percentile frame: every fourth frame the
// spawner re-aims the chasers and asks whether they are cut off, and that frame must not stand out.
// The third argument, 0, keeps the crowd's step on the calling thread (its worker threads' gain,
// side by side).
// Only frames of the level in play with the chasers under way are measured: the pen is open, so
// sooner or later a chaser reaches the protagonists and the level is lost (after about 280 frames
// of the chase with 100 chasers, 140 with 300); the level is then entered and set up again,
// untimed, and the measuring goes on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BusiestLevel.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Renderer.h"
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

// One measured frame, apart, so that a profiler can count only these
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasuredFrame*').
[[gnu::noinline]] void MeasuredFrame(Runtime& rt) { rt.Frame(); }

void BM_BusiestLevelFrame(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("br-bench-level-" + std::to_string(std::random_device()()));
  fs::create_directories(dir);
  Tov::TestReset::All();
  Debug::SetConsoleEcho(false);
  RuntimeConfig cfg;
  cfg.dataDir = dir.string();
  auto rt = std::make_unique<Runtime>(cfg);
  AddEngineSystems(*rt);
  // The second argument keeps the draw lists that a headless frame otherwise skips (the cost of
  // collecting them, side by side).
  Runtime::Get<Renderer>().KeepDrawListsWithoutPixels(state.range(1) != 0);
  std::string error;
  if (!bench_support::StartBusiestLevel(*rt, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int chasers = static_cast<int>(state.range(0));
  auto crowdThreads = [&] {
    if (NavCrowd* crowd = Runtime::Get<NavMeshWorld>().crowd(); crowd && state.range(2) == 0)
      crowd->set_stepThreads(0, CrowdStep::kMinWalkingForWorkers);
  };
  // The carving applied and everyone under way: the spawner sends the chasers after the
  // protagonists only a few seconds into play (its enableDelay), and until then they stand. False
  // when the level is not in play after that.
  auto setUp = [&] {
    bench_support::PlaceChasers(chasers);
    for (NavMeshObstacle* o : FindObjectsOfType<NavMeshObstacle>()) o->set_carving(true);
    crowdThreads();
    auto spawnerOn = [] {
      for (EnemySpawner* s : FindObjectsOfType<EnemySpawner>())
        if (s->enabled()) return true;
      return false;
    };
    for (int i = 0; i < 900 && !spawnerOn(); ++i) rt->Frame();
    for (int i = 0; i < 30; ++i) rt->Frame();
    crowdThreads();  // in case the crowd was made again meanwhile
    return spawnerOn() && GameController::Instance().GameState() == EGameState::GamePlaying;
  };
  if (!setUp()) {
    state.SkipWithError("the level is not in play");
    return;
  }
  state.counters["enemies_at_start"] = static_cast<double>(FindObjectsOfType<Enemy>().size());
  std::vector<double> frames;
  frames.reserve(static_cast<size_t>(state.max_iterations));
  // The frames in which the spawner re-aims the chasers and asks whether they are cut off, against
  // the others: the one cost that comes back on a beat (the spread of the rest follows the chase,
  // which costs more as the chasers bunch up at the pen).
  double checkSum = 0, otherSum = 0;
  int checks = 0;
  int restarts = 0;
  for (auto _ : state) {
    if (GameController::Instance().GameState() != EGameState::GamePlaying) {
      state.PauseTiming();
      const bool again = bench_support::EnterBusiestLevel(*rt, &error) && setUp();
      state.ResumeTiming();
      if (!again) {
        state.SkipWithError(error.empty() ? "the level is not in play after a restart" : error.c_str());
        break;
      }
      ++restarts;
    }
    const bool check = (Time::frameCount() + 1) % EnemySpawner::kCheckEveryFrames == 0;
    const auto t0 = std::chrono::steady_clock::now();
    MeasuredFrame(*rt);
    frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    (check ? checkSum : otherSum) += frames.back();
    checks += check ? 1 : 0;
  }
  if (frames.empty()) return;
  state.counters["restarts"] = restarts;
  if (checks > 0 && checks < static_cast<int>(frames.size()))
    state.counters["check_over_other"] = (checkSum / checks) / (otherSum / static_cast<double>(frames.size() - checks));
  std::sort(frames.begin(), frames.end());
  const double median = frames[frames.size() / 2];
  const double p95 = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
  state.counters["median_us"] = median;
  state.counters["p95_us"] = p95;
  state.counters["p95_over_median"] = p95 / median;
  state.counters["enemies"] = static_cast<double>(FindObjectsOfType<Enemy>().size());
  int onMesh = 0;
  for (Enemy* e : FindObjectsOfType<Enemy>())
    if (auto* agent = e->gameObject().GetComponent<NavMeshAgent>(); agent && agent->isOnNavMesh()) ++onMesh;
  state.counters["on_mesh"] = onMesh;
  rt.reset();
  Tov::TestReset::All();
  fs::remove_all(dir);
}
// A fixed number of frames: the level moves on (chasers arrive, restarts), so every run sees the same frames.
BENCHMARK(BM_BusiestLevelFrame)
    ->ArgNames({"chasers", "drawLists", "crowdThreads"})
    ->Args({0, 0, 1})
    ->Args({10, 0, 1})
    ->Args({10, 1, 1})
    ->Args({30, 0, 1})
    ->Args({100, 0, 1})
    ->Args({100, 0, 0})
    ->Args({100, 1, 1})
    ->Args({300, 0, 1})
    ->Args({300, 0, 0})
    ->Args({300, 1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

}  // namespace
