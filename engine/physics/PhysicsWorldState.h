// The inside of PhysicsWorld: Bullet's objects, the records of the registered components, the
// layer matrix and the trigger pairs (internal to the physics module).
#pragma once
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerContacts.h"

namespace engine {

class Transform;

// Pairs the broadphase may form: the layer matrix, never two objects of one body, never two static ones.
class LayerFilter final : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const LayerMatrix& layers) : layers_(layers) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  const LayerMatrix& layers_;
};

// Triggers are decided by exact pair tests of our own, so the dispatcher builds no contact
// manifolds for them.
class TriggerAwareDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

struct PhysicsWorld::State {
  explicit State(TriggerContacts::BodyObjectOf bodyObject);
  ~State();

  btDefaultCollisionConfiguration config;
  TriggerAwareDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btGhostPairCallback ghostPairs;
  LayerMatrix layers;
  LayerFilter filter{layers};
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  bool refilter = false;
  uint64_t steps = 0;
  // Ordered by instance id so that every run builds and steps the world in the same order.
  std::map<uint64_t, std::unique_ptr<BodyRecord>> bodies;
  std::map<uint64_t, std::unique_ptr<ColliderRecord>> colliders;
  TriggerContacts triggers;

  BodyRecord* FindBody(const Rigidbody& rb) const;
  ColliderRecord* FindCollider(const Collider& c) const;
  // The registered Rigidbody nearest up the hierarchy from the collider's object.
  BodyRecord* AttachmentOf(const Collider& c) const;

  void Sync(bool stepping);
  void SyncCollider(ColliderRecord& rec);
  void Detach(ColliderRecord& rec, bool rebuildBody = true);
  void Attach(ColliderRecord& rec, ColliderRecord::Mode mode, BodyRecord* body);
  void RebuildCompound(BodyRecord& body);
  void ApplySettings(BodyRecord& body, bool force);
  void PushBody(BodyRecord& body, bool stepping);
  void PushStandalone(ColliderRecord& rec);
  void WriteBack(BodyRecord& body);
  void WakeBodiesNear(const btCollisionObject& object);
  TriggerContacts::PairMap FindTriggerPairs();

  btTransform StandaloneTransform(const ColliderRecord& rec) const;
  Pose LocalPose(const ColliderRecord& rec, const BodyRecord& body) const;
  // The collider behind a hit on `object` (child `index` of a body's compound).
  static ColliderRecord* ColliderAt(const btCollisionObject* object, int index);
  static bool Accept(const ColliderRecord& rec, int layerMask, bool hitTriggers);
};

}  // namespace engine
