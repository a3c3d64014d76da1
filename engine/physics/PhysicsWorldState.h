// The inside of PhysicsWorld: Bullet's objects, the records of the registered components, the
// layer matrix and the trigger pairs (internal to the physics module).
#pragma once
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

// Triggers are decided by exact pair tests of our own (State::FindTriggerPairs), so the world's
// dispatcher builds no contact manifolds for them.
class TriggerAwareDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

// Bullet's world, except that the box of a kinematic body without a solid part is left where it is
// (see PhysicsWorld::State::BoxMatters): nothing reads it, and in a crowd of chasers each carrier's
// box was moved twice a step, once by the sync and once by Bullet's own pass over every object.
// That pass also leaves the box of a trigger the sync has just set (TakeFreshBox): setting the
// same box again would change nothing the broadphase goes by.
class SolidBoxWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;
};

struct PhysicsWorld::State {
  explicit State(TriggerContacts::BodyObjectOf bodyObject);
  ~State();

  btDefaultCollisionConfiguration config;
  TriggerAwareDispatcher dispatcher{&config};
  // Makes the pair tests of triggers: their collision algorithms live in the broadphase's pairs
  // from one step to the next, and their manifolds stay out of the world's dispatcher, which the
  // solver and the islands read.
  btCollisionDispatcher triggerDispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  SolidBoxWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerMatrix layers;
  LayerFilter filter{layers};
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  bool refilter = false;
  uint64_t steps = 0;
  uint64_t revisions = 0;  // the last revision handed out to a record
  // Ordered by instance id so that every run builds and steps the world in the same order.
  std::map<uint64_t, std::unique_ptr<BodyRecord>> bodies;
  std::map<uint64_t, std::unique_ptr<ColliderRecord>> colliders;
  TriggerContacts triggers;
  std::vector<TriggerContacts::Found> found;  // this step's trigger pairs (kept for its capacity)

  // Revisions of records (see TriggerPairTest): every one new, never 0.
  uint64_t NextRevision() { return ++revisions; }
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
  // Whether it moved the body's transform.
  bool WriteBack(BodyRecord& body);
  void WakeBodiesNear(const btCollisionObject& object);
  // Whether anything reads the object's broadphase box: not for a kinematic body without a solid
  // part (a trigger's carrier). It forms no pairs (PairAllowed), no ray or overlap finds a part in
  // it, and waking near a moved static collider passes kinematic bodies over. Its box is brought
  // up to date when it gains a part (RebuildCompound), turns dynamic (it is added to the world
  // again) or changes layer (its proxy is made anew).
  static bool BoxMatters(const btCollisionObject& object);
  // Whether the object is a trigger whose box the sync has just set (see ColliderRecord::boxFresh);
  // either way it is not fresh any more.
  static bool TakeFreshBox(const btCollisionObject& object);
  // Brings the record's boxLo and boxHi up to date (Static and Trigger records).
  static void UpdateShapeBox(ColliderRecord& rec);
  // This step's overlapping trigger pairs, into `found`.
  void FindTriggerPairs();

  btTransform StandaloneTransform(const ColliderRecord& rec) const;
  Pose LocalPose(const ColliderRecord& rec, const BodyRecord& body) const;
  // The collider behind a hit on `object` (child `index` of a body's compound).
  static ColliderRecord* ColliderAt(const btCollisionObject* object, int index);
  static bool Accept(const ColliderRecord& rec, int layerMask, bool hitTriggers);
};

}  // namespace engine
