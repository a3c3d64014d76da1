// One fixed physics step (sync in, Bullet step, sync out, triggers) over a floor and 20 bodies.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/EngineSystems.h"

namespace {

using namespace engine;

GameObject& Floor() {
  GameObject& floor = GameObject::Create("Floor");
  floor.transform().set_position({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().set_size({40, 1, 40});
  return floor;
}

// 20 dynamic boxes dropped onto the floor, dropped again every 100 steps so that they never sleep.
void BM_FixedStep_FallingBodies(benchmark::State& state) {
  Runtime rt{RuntimeConfig{}};
  engine::AddEngineSystems(rt);
  Floor();
  std::vector<Transform*> boxes;
  for (int i = 0; i < 20; ++i) {
    GameObject& go = GameObject::Create("Box");
    go.AddComponent<BoxCollider>();
    go.AddComponent<Rigidbody>();
    boxes.push_back(&go.transform());
  }
  auto drop = [&] {
    for (size_t i = 0; i < boxes.size(); ++i)
      boxes[i]->SetPositionAndRotation(
          {static_cast<float>(i % 5) * 2.0f - 4, 1.0f + static_cast<float>(i / 5) * 1.5f, static_cast<float>(i % 3)},
          Quaternion::Euler(0, static_cast<float>(i) * 17.0f, 0));
  };
  PhysicsWorld& world = Runtime::Get<PhysicsWorld>();
  int n = 0;
  for (auto _ : state) {
    if (n++ % 100 == 0) drop();
    world.FixedStep();
  }
}
BENCHMARK(BM_FixedStep_FallingBodies)->Unit(benchmark::kMicrosecond);

// What a level holds: 10 landed blocks (frozen, resting), 8 enemies (kinematic capsules moved by
// their transforms, as navigation agents move them) and 2 protagonists (trigger capsules).
void BM_FixedStep_LevelLike(benchmark::State& state) {
  Runtime rt{RuntimeConfig{}};
  engine::AddEngineSystems(rt);
  Floor();
  for (int i = 0; i < 10; ++i) {
    GameObject& go = GameObject::Create("Block");
    go.transform().set_position({static_cast<float>(i) * 1.5f - 7, 0.5f, 5});
    go.AddComponent<BoxCollider>();
    auto& rb = go.AddComponent<Rigidbody>();
    rb.set_constraints(RigidbodyConstraints::FreezeAll);
    rb.set_mass(1000);
  }
  std::vector<Transform*> enemies;
  for (int i = 0; i < 8; ++i) {
    GameObject& go = GameObject::Create("Enemy");
    go.transform().set_position({static_cast<float>(i) * 2.0f - 7, 1, -5});
    go.AddComponent<CapsuleCollider>();
    go.AddComponent<Rigidbody>().set_isKinematic(true);
    enemies.push_back(&go.transform());
  }
  for (int i = 0; i < 2; ++i) {
    GameObject& go = GameObject::Create("Protagonist");
    go.transform().set_position({static_cast<float>(i) * 4.0f - 2, 1, 0});
    auto& capsule = go.AddComponent<CapsuleCollider>();
    capsule.set_isTrigger(true);
  }
  PhysicsWorld& world = Runtime::Get<PhysicsWorld>();
  int n = 0;
  for (auto _ : state) {
    // Enemies walk back and forth across the protagonists: triggers enter and leave.
    float z = static_cast<float>((n++ % 200) < 100 ? (n % 100) : 100 - (n % 100)) * 0.1f - 5.0f;
    for (Transform* t : enemies) t->set_position({t->position().x, 1, z});
    world.FixedStep();
  }
}
BENCHMARK(BM_FixedStep_LevelLike)->Unit(benchmark::kMicrosecond);

}  // namespace
