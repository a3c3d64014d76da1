// A rendered frame of the busiest level (Level_03 in play, thirty chasers on the field) at
// 1080x1920 in an offscreen OpenGL context (llvmpipe on the build machines): the whole game frame,
// waited for until its pixels are there. The argument picks what is on the field: 0 the level as
// played; 1 the same without the figures' limbs (the meshes under each WalkCycle's arms and legs
// hidden), so 0 against 1 is what the limbs cost; 2 with a win's confetti kept at its most
// particles all the time, so 2 against 0 is what they cost. BLOCKRESCUE_ASSETS_DIR picks the
// assets (to compare two builds on the same scene data); BLOCKRESCUE_BENCH_SHOT names a PNG for
// the last frame, to see what was measured. Run with LP_NUM_THREADS=0 (llvmpipe draws on the
// calling thread) and taskset to one core for steady figures.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/BusiestLevel.h"
#include "engine/animation/WalkCycle.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/EnemySpawner.h"
#include "game/level/GameLevelManager.h"
#include "game/singletons/TestReset.h"
#include "game/top/GameController.h"
#include "game/top/GameHooks.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr int kWidth = 1080, kHeight = 1920;
enum Field { kAsPlayed = 0, kNoLimbs = 1, kConfetti = 2 };

void HideLimbs() {
  for (WalkCycle* walk : FindObjectsOfType<WalkCycle>())
    for (const std::string* limb : {&walk->leftArm, &walk->rightArm, &walk->leftLeg, &walk->rightLeg})
      if (Transform* t = walk->transform().Find(*limb))
        for (MeshRenderer* r : t->gameObject().GetComponentsInChildren<MeshRenderer>()) r->set_enabled(false);
}

void BM_BusiestLevelRendered(benchmark::State& state) {
  std::string error;
  auto window = Window::Open({.headless = true, .wantGL = true, .width = kWidth, .height = kHeight}, &error);
  if (!window) {
    state.SkipWithError(("no offscreen OpenGL context: " + error).c_str());
    return;
  }
  fs::path dir = fs::temp_directory_path() / ("br-bench-render-" + std::to_string(std::random_device()()));
  fs::create_directories(dir);
  Tov::TestReset::All();
  Debug::SetConsoleEcho(false);
  RuntimeConfig cfg;
  cfg.dataDir = dir.string();
  if (const char* assets = std::getenv("BLOCKRESCUE_ASSETS_DIR"); assets && *assets) cfg.assetsDir = assets;
  auto rt = std::make_unique<Runtime>(cfg);
  AddEngineSystems(*rt);
  Screen::SetSize(kWidth, kHeight);
  Renderer& renderer = Runtime::Get<Renderer>();
  if (!renderer.UseOpenGL(&error)) {
    state.SkipWithError(("OpenGL backend unavailable: " + error).c_str());
    return;
  }
  if (!bench_support::StartBusiestLevel(*rt, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench_support::PlaceChasers(30);
  const auto field = static_cast<Field>(state.range(0));
  Ref<ParticleSystem> confetti;  // held across frames: by reference, never by address
  if (field == kConfetti)
    if (GameObject* c = Instantiate(PrefabRef{"Confetti"}, {0, 1, 0}, Quaternion::identity()))
      confetti = Ref<ParticleSystem>(c->GetComponent<ParticleSystem>());
  for (int i = 0; i < 90; ++i) rt->Frame();  // past the start shot's blend: the play view
  if (field == kNoLimbs) HideLimbs();
  int particles = 0;
  for (auto _ : state) {
    if (ParticleSystem* c = confetti.get()) c->Emit(c->maxParticles);  // topped up: the most it ever shows
    rt->Frame();
    if (ParticleSystem* c = confetti.get()) particles = static_cast<int>(c->particles().size());
    benchmark::DoNotOptimize(renderer.ReadPixels(kWidth / 2, kHeight / 2, 1, 1));  // waits for the frame
  }
  if (const char* shot = std::getenv("BLOCKRESCUE_BENCH_SHOT"); shot && *shot) renderer.SaveScreenshot(shot);
  state.counters["draw_calls"] = renderer.lastFrame().drawCalls;
  state.counters["passes"] = renderer.lastFrame().passes;
  state.counters["triangles"] = static_cast<double>(renderer.lastFrame().triangles);
  state.counters["shadow_casters"] = renderer.lastFrame().shadowCasters;
  if (field == kConfetti) state.counters["particles"] = particles;
  rt.reset();
  Tov::TestReset::All();
  fs::remove_all(dir);
}
BENCHMARK(BM_BusiestLevelRendered)
    ->Arg(kAsPlayed)
    ->Arg(kNoLimbs)
    ->Arg(kConfetti)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

}  // namespace
