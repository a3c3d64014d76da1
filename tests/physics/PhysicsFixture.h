// A fresh headless runtime per test, helpers that build bodies and colliders, and stepping by
// whole fixed steps (frames of 1/60 s take a 0.02 s physics step only now and then).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/engine/World.h"

namespace physics_test {

using namespace engine;

// The size goes to the collider and the transform keeps its scale, so a default box at the origin
// spans -0.5 to 0.5. No Rigidbody is added; pass the result to Body for one.
inline GameObject& Box(const std::string& name, Vector3 position, Vector3 size = Vector3::one(), bool trigger = false) {
  GameObject& go = GameObject::Create(name);
  go.transform().set_position(position);
  auto& box = go.AddComponent<BoxCollider>();
  box.set_size(size);
  box.set_isTrigger(trigger);
  return go;
}

inline GameObject& Sphere(const std::string& name, Vector3 position, float radius, bool trigger = false) {
  GameObject& go = GameObject::Create(name);
  go.transform().set_position(position);
  auto& s = go.AddComponent<SphereCollider>();
  s.set_radius(radius);
  s.set_isTrigger(trigger);
  return go;
}

inline Rigidbody& Body(GameObject& go, bool kinematic = false, bool gravity = true) {
  auto& rb = go.AddComponent<Rigidbody>();
  rb.set_isKinematic(kinematic);
  rb.set_useGravity(gravity);
  return rb;
}

class PhysicsFixture : public ::testing::Test {
 protected:
  test_support::World engineWorld;
  // Declared after engineWorld because members initialise in declaration order and this binds to
  // its runtime.
  Runtime& rt = engineWorld.runtime;

  PhysicsWorld& world() { return Runtime::Get<PhysicsWorld>(); }

  // Counts physics steps, not frames: the target is fixed up front and frames run until the
  // counter reaches it. Three steps cover 0.06 s, so they take about four frames. Zero runs no
  // frame, and the loop ends only if the world keeps stepping.
  void Steps(int n) {
    uint64_t target = world().stepCount() + static_cast<uint64_t>(n);
    while (world().stepCount() < target) rt.Frame();
  }
};

}  // namespace physics_test
