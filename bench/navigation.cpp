// Navigation on a 40 m × 40 m level (a floor, a wall across it with a 2 m gap, a closed room):
// the full bake, one carving change brought up to date against baking the whole mesh again, full
// path calculations that end complete and partial, a headless engine frame with 50 agents
// walking back and forth through the gap, and the crowd's own frame with 100 and 300 agents on as
// many worker threads.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/TiledNavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/EngineSystems.h"
#include "tests/navigation/GapLevel.h"

using namespace engine;

namespace {

constexpr float kSide = 40.0f;
constexpr Vector3 kWest{-10, 0, 10}, kEast{10, 0, 10};
constexpr CarveBox kGapBlock{{0, 0.5f, 0}, {0.5f, 0.5f, 1.2f}, 0.0f};

std::unique_ptr<TiledNavMesh> Bake() {
  static const NavMeshGeometry level = navtest::GapLevel(kSide);
  std::string error;
  auto mesh = TiledNavMesh::Build(level, {}, &error);
  if (!mesh) Debug::LogError("bench: bake failed: " + error);
  return mesh;
}

void BM_FullBake(benchmark::State& state) {
  const NavMeshGeometry level = navtest::GapLevel(kSide);
  int polygons = 0;
  for (auto _ : state) {
    std::string error;
    auto mesh = TiledNavMesh::Build(level, {}, &error);
    polygons = mesh ? mesh->polygonCount() : 0;
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_FullBake)->Unit(benchmark::kMillisecond);

// One iteration = one carving change (a 1 × 1 × 2.4 block in the gap switched on, or off again)
// and the cache brought up to date.
void BM_CarveOneObstacle(benchmark::State& state) {
  auto mesh = Bake();
  NavObstacleId id = 0;
  int steps = 0;
  for (auto _ : state) {
    if (id) {
      mesh->RemoveObstacle(id);
      id = 0;
    } else {
      id = mesh->AddObstacle(kGapBlock);
    }
    steps += mesh->Update();
  }
  state.counters["tileRebuilds"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CarveOneObstacle)->Unit(benchmark::kMicrosecond);

void BM_CalculatePath(benchmark::State& state, bool blocked, Vector3 from, Vector3 to) {
  auto mesh = Bake();
  if (blocked) {
    mesh->AddObstacle(kGapBlock);
    mesh->Update();
  }
  const NavPoint start = mesh->Sample(from);
  NavMeshPath path;
  for (auto _ : state) benchmark::DoNotOptimize(mesh->CalculatePath(start, to, path));
  state.counters["complete"] = path.status() == NavMeshPathStatus::PathComplete;
  state.counters["corners"] = static_cast<double>(path.corners().size());
}
BENCHMARK_CAPTURE(BM_CalculatePath, complete_through_gap, false, kWest, kEast);
BENCHMARK_CAPTURE(BM_CalculatePath, partial_gap_carved, true, kWest, kEast);
BENCHMARK_CAPTURE(BM_CalculatePath, partial_into_closed_room, false, kEast, navtest::kIsland);

// Walks to one side of the wall and, once there, to the other, setting its destination every
// frame as the game's characters do.
struct Shuttle : Component {
  Vector3 a, b;
  bool toB = true;
  void Update() override {
    auto* agent = gameObject().GetComponent<NavMeshAgent>();
    const Vector3 target = toB ? b : a;
    if ((transform().position() - target).magnitude() < 1.0f) toB = !toB;
    agent->SetDestination(toB ? b : a);
  }
};

// state.range(0): dynamic rigid bodies settling on the floor beside the agents.
void BM_FrameWith50Agents(benchmark::State& state) {
  Debug::SetConsoleEcho(false);
  std::optional<Runtime> rt;
  rt.emplace(RuntimeConfig{});
  AddEngineSystems(*rt);
  for (const navtest::LevelBox& box : navtest::GapLevelBoxes(kSide)) {
    GameObject& go = GameObject::Create("Level");
    go.transform().set_position(box.center);
    go.AddComponent<BoxCollider>().set_size(box.size);
  }
  GameObject::Create("Surface").AddComponent<NavMeshSurface>();
  for (int i = 0; i < 50; ++i) {
    GameObject& go = GameObject::Create("Agent");
    const float z = -15.0f + (i % 10) * 3.0f;
    const float x = (i < 25 ? -1.0f : 1.0f) * (6.0f + (i / 10) * 2.0f);
    go.transform().set_position({x, 0, z});
    go.AddComponent<NavMeshAgent>();
    Shuttle& s = go.AddComponent<Shuttle>();
    s.a = {x, 0, z};
    s.b = {-x, 0, -z};
  }
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& go = GameObject::Create("Body");
    go.transform().set_position({-18.0f + 1.8f * static_cast<float>(i), 4.0f, 18.0f});
    go.AddComponent<BoxCollider>();
    go.AddComponent<Rigidbody>();
  }
  for (int i = 0; i < 120; ++i) rt->Frame();  // baked, everyone under way
  for (auto _ : state) rt->Frame();
  rt.reset();
  Debug::SetConsoleEcho(true);
}
BENCHMARK(BM_FrameWith50Agents)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

// One frame of the crowd alone: state.range(0) agents in a block west of the wall, walking through
// the gap and back, their step shared by state.range(1) worker threads (from the first walking
// agent on).
void BM_CrowdFrame(benchmark::State& state) {
  Debug::SetConsoleEcho(false);
  std::string error;
  std::unique_ptr<TiledNavMesh> mesh = TiledNavMesh::Build(navtest::GapLevel(kSide), {}, &error);
  if (!mesh) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int count = static_cast<int>(state.range(0));
  NavCrowd crowd(*mesh, count);
  crowd.set_stepThreads(static_cast<int>(state.range(1)), 1);
  NavAgentParams params;
  params.radius = 0.4f;
  std::vector<int> agents;
  for (int i = 0; i < count; ++i) {
    const Vector3 at{-18.0f + 0.9f * static_cast<float>(i % 18), 0, -17.0f + 0.9f * static_cast<float>(i / 18)};
    agents.push_back(crowd.Add(at, params));
  }
  auto aim = [&](bool east) {
    for (int a : agents)
      if (a >= 0) crowd.SetDestination(a, east ? kEast : kWest);
  };
  constexpr float kStep = 1.0f / 60.0f;
  bool east = true;
  aim(east);
  for (int i = 0; i < 120; ++i) crowd.Update(kStep);  // under way
  int frames = 0;
  const int detourBefore = crowd.detourSteps();
  for (auto _ : state) {
    crowd.Update(kStep);
    if (++frames % 600 == 0) aim(east = !east);
  }
  state.counters["detour_frames"] = crowd.detourSteps() - detourBefore;
  Debug::SetConsoleEcho(true);
}
BENCHMARK(BM_CrowdFrame)
    ->ArgNames({"agents", "workers"})
    ->ArgsProduct({{16, 24, 48, 100, 300}, {0, 1, 3, 5, 7}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200);

}  // namespace
