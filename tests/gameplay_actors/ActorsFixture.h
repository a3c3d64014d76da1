// A headless game with a small level built in code: a 20 x 20 floor (top at y = 0, layer 8), a
// wall across it along x = 0 with a 2 m gap around z = 0 (layer 12), a navigation surface baking
// both, and the shipped prefabs for the characters.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Instantiate.h"
#include "game/events/EventManager.h"
#include "game/gameplay/Destination.h"
#include "game/gameplay/Finger.h"
#include "game/gameplay/GameHandler.h"
#include "game/top/GameController.h"
#include "tests/support/game/HeadlessGame.h"

namespace actors_test {

constexpr int kGround = 8;
constexpr int kWall = 12;
inline constexpr engine::Vector3 kWest{-5, 0, 5};
inline constexpr engine::Vector3 kEast{5, 0, 5};

class ActorsTest : public test_support::HeadlessGame {
 protected:
  engine::GameObject& Box(const std::string& name, engine::Vector3 center, engine::Vector3 size, int layer) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.set_layer(layer);
    go.transform().set_position(center);
    go.AddComponent<engine::BoxCollider>().set_size(size);
    return go;
  }
  // The floor, the wall with its gap and the surface.
  void BuildLevel() {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, kGround);
    Box("WallSouth", {0, 1, -5.5f}, {0.5f, 2, 9}, kWall);
    Box("WallNorth", {0, 1, 5.5f}, {0.5f, 2, 9}, kWall);
    auto& surface = engine::GameObject::Create("Surface").AddComponent<engine::NavMeshSurface>();
    surface.layerMask = (1 << kGround) | (1 << kWall);
  }
  // A carving box that closes the gap in the wall.
  engine::NavMeshObstacle& CloseGap() {
    engine::GameObject& go = engine::GameObject::Create("Plug");
    go.transform().set_position({0, 1, 0});
    auto& o = go.AddComponent<engine::NavMeshObstacle>();
    o.set_size({0.5f, 2, 2.5f});
    o.set_carving(true);
    return o;
  }
  engine::GameObject& Prefab(const std::string& name, engine::Vector3 at) {
    engine::GameObject* go = engine::Instantiate(engine::PrefabRef{name}, at, engine::Quaternion::identity());
    EXPECT_NE(go, nullptr) << name;
    return *go;
  }
  template <class T>
  T& PrefabWith(const std::string& name, engine::Vector3 at) {
    T* c = Prefab(name, at).GetComponent<T>();
    EXPECT_NE(c, nullptr);
    return *c;
  }
  Destination& MakeDestination(engine::Vector3 at) {
    engine::GameObject& go = engine::GameObject::Create("Destination");
    go.transform().set_position(at);
    return go.AddComponent<Destination>();
  }
  Finger& MakeFinger() { return engine::GameObject::Create("Finger").AddComponent<Finger>(); }

  void ChangeState(EGameState s) { GameController::Instance().ChangeState(s); }
  EGameState State() { return GameController::Instance().GameState(); }
  void RunSeconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }
  // Counts the deliveries of an event from now on.
  int* CountEvents(EEventType type) {
    counters_.push_back(0);
    int* n = &counters_.back();
    EventManager::Instance().AddListener(type, EventHandle([n](IEvent&) {
                                           ++*n;
                                           return true;
                                         }));
    return n;
  }

 private:
  std::deque<int> counters_;
};

}  // namespace actors_test
