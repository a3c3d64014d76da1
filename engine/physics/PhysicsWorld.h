// PhysicsWorld: the Bullet world behind the physics components, a system of the runtime (see
// AddEngineSystems; PointerEvents comes with it).
//
// One fixed step (Time::fixedDeltaTime), in order:
//   1. sync in: hierarchy and collider changes, transforms game code moved (compared with the pose
//      last synced) teleport bodies and static colliders, kinematic bodies follow their transforms
//   2. Bullet steps once by the fixed step
//   3. sync out: dynamic bodies' poses are written to their transforms
//   4. triggers: the pairs overlapping now are compared with the last step's; OnTriggerExit,
//      then OnTriggerEnter, then OnTriggerStay are delivered, each once per pair and step
//
// Trigger rules (as the usual engine has them): a pair reports when at least one of the two
// colliders is a trigger, at least one moves with a Rigidbody (kinematic counts), they do not move
// with the same Rigidbody, and their layers collide. Messages go to every component of each
// collider's object and, for a child collider, of its Rigidbody's object, enabled or not, except
// components being destroyed. A collider that is disabled, deactivated or destroyed while it
// overlaps others ends its pairs at once: OnTriggerExit is delivered right then, with the leaving
// collider still valid as the argument. Objects destroyed with Destroy() leave the simulation at
// once and see their pairs end at the next step.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"

class btRigidBody;

namespace engine {

class Collider;
class Rigidbody;
struct ColliderRecord;

class PhysicsWorld final : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void FixedStep() override;
  void OnComponentDestroyed(Component& c) override;

  // Pushes hierarchy, collider and transform changes into Bullet (steps and queries call it).
  void SyncTransforms();

  Vector3 gravity() const;
  void set_gravity(Vector3 g);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;

  bool Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers, RaycastHit& hit);
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers);

  // Fixed steps taken so far.
  uint64_t stepCount() const;

  // --- used by the physics components ---
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(Collider& collider);
  void Unregister(Collider& collider, bool deliverExits = true);
  btRigidBody* BulletBody(const Rigidbody& body) const;  // nullptr when not registered
  void ApplySettings(Rigidbody& body);                   // mass, drag, gravity, kinematic, constraints
  void MoveBody(Rigidbody& body, Vector3 position);
  Rigidbody* AttachedRigidbody(const Collider& collider) const;
  Bounds WorldBounds(const Collider& collider);

  struct State;

 private:
  static ColliderRecord* RecordOf(const Collider& collider);

  std::unique_ptr<State> s_;
};

}  // namespace engine
