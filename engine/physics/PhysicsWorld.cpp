#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletShapes.h"
#include "engine/physics/PhysicsWorldState.h"
#include "engine/physics/PointerEvents.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

using Mode = ColliderRecord::Mode;

constexpr float kFriction = 0.6f;
// Bullet's own sleep thresholds (0.8 units/s) would stop a block sliding slowly after a release.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
constexpr float kMinMass = 1e-7f;

Pose PoseOf(const Transform& t) { return {t.position(), t.rotation()}; }

float StepNow() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->time().fixedDeltaTime : 0.02f;
}

// Drag as the usual engine applies it (v /= 1 + drag * dt each step) in Bullet's terms (v *= (1 - d)^dt).
float DampingFor(float drag, float step) {
  if (!(drag > 0) || !(step > 0)) return 0.0f;
  float keep = 1.0f / (1.0f + drag * step);
  return std::clamp(1.0f - std::pow(keep, 1.0f / step), 0.0f, 1.0f);
}

btVector3 LinearFactor(int c) {
  return {c & RigidbodyConstraints::FreezePositionX ? 0.0f : 1.0f,
          c & RigidbodyConstraints::FreezePositionY ? 0.0f : 1.0f,
          c & RigidbodyConstraints::FreezePositionZ ? 0.0f : 1.0f};
}

btVector3 AngularFactor(int c) {
  return {c & RigidbodyConstraints::FreezeRotationX ? 0.0f : 1.0f,
          c & RigidbodyConstraints::FreezeRotationY ? 0.0f : 1.0f,
          c & RigidbodyConstraints::FreezeRotationZ ? 0.0f : 1.0f};
}

// A body without a solid part (a trigger's kinematic carrier, as every chaser has) touches nothing:
// its triggers are objects of their own.
bool Hollow(const ObjectTag& t) { return t.kind == ObjectTag::Kind::Body && t.body->parts.empty(); }

bool PairAllowed(const ObjectTag& a, const ObjectTag& b, const LayerMatrix& layers) {
  if (a.body && a.body == b.body) return false;
  if (!a.body && !b.body) return false;  // static against static: nothing moves, nothing to report
  if (Hollow(a) || Hollow(b)) return false;
  return layers.Collides(a.layer, b.layer);
}

class BodyWaker final : public btBroadphaseAabbCallback {
 public:
  bool process(const btBroadphaseProxy* proxy) override {
    auto* rb = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
    return true;
  }
};

// Which children of the other object touch a trigger: the points a pair test reports, as Bullet's
// own contactPairTest hands them on (every point the algorithm finds, none kept in a manifold), of
// which those at a distance of zero or less count.
class TriggerHits final : public btManifoldResult {
 public:
  TriggerHits(const btCollisionObjectWrapper* trigger, const btCollisionObjectWrapper* other, std::vector<int>& indices)
      : btManifoldResult(trigger, other), trigger_(trigger->getCollisionObject()), indices_(indices) {
    indices_.clear();
  }
  void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
    if (depth > 0) return;
    // A compound's child is reported through a wrapper of its own, on the same object.
    int index = m_body0Wrap->getCollisionObject() == trigger_ ? m_index1 : m_index0;
    if (std::find(indices_.begin(), indices_.end(), index) == indices_.end()) indices_.push_back(index);
  }

 private:
  const btCollisionObject* trigger_;
  std::vector<int>& indices_;
};

// A trigger's pair test, kept in the pair from one step to the next: the algorithm Bullet picks
// for the two shapes, and the children it found touching last time, given again while neither
// object has changed since (ColliderRecord::revision, BodyRecord::revision). The answer depends on
// the two shapes and poses alone: TriggerHits keeps no point in a manifold, so nothing of one test
// carries over into the next.
class TriggerPairTest final : public btCollisionAlgorithm {
 public:
  TriggerPairTest(btDispatcher* dispatcher, btCollisionAlgorithm* test)
      : btCollisionAlgorithm(Info(dispatcher)), test_(test) {}
  ~TriggerPairTest() override {
    test_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(test_);
  }
  TriggerPairTest(const TriggerPairTest&) = delete;
  TriggerPairTest& operator=(const TriggerPairTest&) = delete;

  // The children of the other object that touch the trigger (-1: the object itself), valid until
  // the next call; `triggerRevision` and `otherRevision` are the two objects' revisions now.
  const std::vector<int>& Touching(const btCollisionObjectWrapper* trigger, const btCollisionObjectWrapper* other,
                                   const btDispatcherInfo& info, uint64_t triggerRevision, uint64_t otherRevision) {
    if (triggerRevision == triggerRevision_ && otherRevision == otherRevision_) return touching_;
    TriggerHits hits(trigger, other, touching_);
    test_->processCollision(trigger, other, info, &hits);
    triggerRevision_ = triggerRevision;
    otherRevision_ = otherRevision;
    return touching_;
  }

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    triggerRevision_ = otherRevision_ = 0;
    test_->processCollision(a, b, info, result);
  }
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override { test_->getAllContactManifolds(manifolds); }

 private:
  static btCollisionAlgorithmConstructionInfo Info(btDispatcher* dispatcher) {
    btCollisionAlgorithmConstructionInfo ci;
    ci.m_dispatcher1 = dispatcher;
    return ci;
  }

  btCollisionAlgorithm* test_;                        // from the dispatcher's pool, freed through it
  uint64_t triggerRevision_ = 0, otherRevision_ = 0;  // 0: not tested yet (revisions start at 1)
  std::vector<int> touching_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Bullet glue

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const ObjectTag* a = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const ObjectTag* b = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (!a || !b) return true;
  return PairAllowed(*a, *b, layers_);
}

void SolidBoxWorld::updateAabbs() {
  // btCollisionWorld::updateAabbs, passing over the boxes nobody reads.
  for (int i = 0; i < m_collisionObjects.size(); i++) {
    btCollisionObject* o = m_collisionObjects[i];
    bool fresh = PhysicsWorld::State::TakeFreshBox(*o);
    if ((m_forceUpdateAllAabbs || o->isActive()) && !fresh && PhysicsWorld::State::BoxMatters(*o)) updateSingleAabb(o);
  }
}

bool PhysicsWorld::State::BoxMatters(const btCollisionObject& object) {
  const ObjectTag* tag = TagOf(&object);
  return !(tag && object.isKinematicObject() && Hollow(*tag));
}

bool PhysicsWorld::State::TakeFreshBox(const btCollisionObject& object) {
  const ObjectTag* tag = TagOf(&object);
  if (!tag || tag->kind != ObjectTag::Kind::Trigger) return false;
  bool fresh = tag->collider->boxFresh;
  tag->collider->boxFresh = false;
  return fresh;
}

bool TriggerAwareDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  if ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
  return btCollisionDispatcher::needsCollision(a, b);
}

PhysicsWorld::State::State(TriggerContacts::BodyObjectOf bodyObject) : triggers(std::move(bodyObject)) {
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(ToBt(gravity));
}

PhysicsWorld::State::~State() {
  // Bullet's world must let go of every object before the records free them.
  for (auto& [id, rec] : colliders)
    if (rec->object) world.removeCollisionObject(rec->object.get());
  for (auto& [id, rec] : bodies) world.removeRigidBody(rec->body.get());
}

// ---------------------------------------------------------------------------------------------
// Lookups

BodyRecord* PhysicsWorld::State::FindBody(const Rigidbody& rb) const { return rb.record_; }

ColliderRecord* PhysicsWorld::RecordOf(const Collider& c) { return c.record_; }

ColliderRecord* PhysicsWorld::State::FindCollider(const Collider& c) const { return PhysicsWorld::RecordOf(c); }

BodyRecord* PhysicsWorld::State::AttachmentOf(const Collider& c) const {
  for (const GameObject* g = &c.gameObject(); g; g = g->parent())
    if (Rigidbody* rb = g->GetComponent<Rigidbody>())
      if (BodyRecord* r = FindBody(*rb)) return r;
  return nullptr;
}

ColliderRecord* PhysicsWorld::State::ColliderAt(const btCollisionObject* object, int index) {
  const ObjectTag* tag = TagOf(object);
  if (!tag) return nullptr;
  if (tag->kind != ObjectTag::Kind::Body) return tag->collider;
  const auto& parts = tag->body->parts;
  return index >= 0 && index < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(index)] : nullptr;
}

bool PhysicsWorld::State::Accept(const ColliderRecord& rec, int layerMask, bool hitTriggers) {
  if (rec.mode == Mode::None || rec.collider->IsDestroyPending()) return false;
  if (!((static_cast<uint32_t>(layerMask) >> rec.layer) & 1u)) return false;
  return hitTriggers || rec.mode != Mode::Trigger;
}

// ---------------------------------------------------------------------------------------------
// Sync in: from the components and transforms into Bullet

btTransform PhysicsWorld::State::StandaloneTransform(const ColliderRecord& rec) const {
  const Pose& p = rec.lastPose;
  Vector3 center = p.rotation * ScaledCenter(rec.builtShape, rec.builtScale);
  return ToBt(Pose{p.position + center, p.rotation});
}

Pose PhysicsWorld::State::LocalPose(const ColliderRecord& rec, const BodyRecord& body) const {
  // On the body's own object: exact, so that rounding never reads as a move.
  if (&rec.collider->gameObject() == &body.rb->gameObject())
    return {ScaledCenter(rec.builtShape, rec.builtScale), Quaternion::identity()};
  Pose bp = PoseOf(body.rb->transform());
  const Transform& t = rec.collider->transform();
  Quaternion rot = t.rotation();
  Vector3 pos = t.position() + rot * ScaledCenter(rec.builtShape, rec.builtScale);
  Quaternion inv = Quaternion::Inverse(bp.rotation);
  return {inv * (pos - bp.position), (inv * rot).normalized()};
}

void PhysicsWorld::State::Sync(bool stepping) {
  if (refilter) {
    refilter = false;
    for (auto& [id, r] : bodies) world.refreshBroadphaseProxy(r->body.get());
    for (auto& [id, r] : colliders)
      if (r->object) world.refreshBroadphaseProxy(r->object.get());
  }
  for (auto& [id, r] : bodies) {
    int layer = r->rb->gameObject().layer();
    if (layer != r->tag.layer) {
      r->tag.layer = layer;
      world.refreshBroadphaseProxy(r->body.get());
    }
    ApplySettings(*r, false);
  }
  for (auto& [id, r] : colliders) SyncCollider(*r);
  for (auto& [id, r] : bodies) PushBody(*r, stepping);
  for (auto& [id, r] : colliders) PushStandalone(*r);
}

void PhysicsWorld::State::SyncCollider(ColliderRecord& rec) {
  Collider& c = *rec.collider;
  if (c.IsDestroyPending()) {
    // Destroy() takes an object out of the simulation at once, not at the end of the frame.
    if (rec.mode != Mode::None) Detach(rec);
    return;
  }
  BodyRecord* attached = AttachmentOf(c);
  Mode want = c.isTrigger() ? Mode::Trigger : (attached ? Mode::Part : Mode::Static);
  ColliderShape shape = c.shape();
  Vector3 scale = c.transform().lossyScale();
  bool reshape = !rec.shape || !(shape == rec.builtShape) || !(scale == rec.builtScale);
  int layer = c.gameObject().layer();
  if (want == rec.mode && attached == rec.body && !reshape) {
    if (layer != rec.layer) {
      rec.layer = layer;
      rec.tag.layer = layer;
      if (rec.object) world.refreshBroadphaseProxy(rec.object.get());
    }
    return;
  }
  Detach(rec);
  if (reshape) {
    rec.shape = BuildShape(shape, scale);
    rec.builtShape = shape;
    rec.builtScale = scale;
  }
  rec.layer = layer;
  Attach(rec, want, attached);
}

void PhysicsWorld::State::Detach(ColliderRecord& rec, bool rebuildBody) {
  if (rec.mode == Mode::Part && rec.body) {
    auto& parts = rec.body->parts;
    parts.erase(std::remove(parts.begin(), parts.end(), &rec), parts.end());
    // The compound must forget the shape before anyone frees it.
    if (rebuildBody) RebuildCompound(*rec.body);
  } else if (rec.object) {
    world.removeCollisionObject(rec.object.get());
    rec.object.reset();
  }
  rec.mode = Mode::None;
  rec.body = nullptr;
}

void PhysicsWorld::State::Attach(ColliderRecord& rec, Mode mode, BodyRecord* body) {
  rec.mode = mode;
  rec.body = mode == Mode::Static ? nullptr : body;
  if (mode == Mode::Part) {
    auto& parts = body->parts;
    parts.insert(std::upper_bound(parts.begin(), parts.end(), &rec,
                                  [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; }),
                 &rec);
    rec.localPose = LocalPose(rec, *body);
    RebuildCompound(*body);
    return;
  }
  std::unique_ptr<btCollisionObject> object;
  if (mode == Mode::Trigger) {
    // Its pairs are the broadphase's own (FindTriggerPairs).
    object = std::make_unique<btCollisionObject>();
    object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
  } else {
    object = std::make_unique<btCollisionObject>();
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  }
  object->setCollisionShape(rec.shape.get());
  object->setFriction(kFriction);
  rec.tag = {mode == Mode::Trigger ? ObjectTag::Kind::Trigger : ObjectTag::Kind::Static, rec.layer, rec.body, &rec};
  rec.boxFresh = false;
  rec.revision = NextRevision();
  object->setUserPointer(&rec.tag);
  rec.lastPose = PoseOf(rec.collider->transform());
  object->setWorldTransform(StandaloneTransform(rec));
  world.addCollisionObject(object.get());
  rec.object = std::move(object);
  if (mode == Mode::Static) WakeBodiesNear(*rec.object);
}

void PhysicsWorld::State::RebuildCompound(BodyRecord& body) {
  btCompoundShape& compound = *body.compound;
  bool wasHollow = compound.getNumChildShapes() == 0;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  for (ColliderRecord* part : body.parts) compound.addChildShape(ToBt(part->localPose), part->shape.get());
  compound.recalculateLocalAabb();
  body.revision = NextRevision();
  ApplySettings(body, true);  // the inertia follows the shape
  if (body.body->getBroadphaseHandle()) {
    // Pairs are formed for solid bodies only (PairAllowed).
    if (wasHollow != body.parts.empty()) world.refreshBroadphaseProxy(body.body.get());
    world.updateSingleAabb(body.body.get());
  }
  body.body->activate(true);
}

void PhysicsWorld::State::ApplySettings(BodyRecord& r, bool force) {
  Rigidbody& rb = *r.rb;
  BodySettings want{rb.mass(),        rb.drag(),       rb.angularDrag(),
                    StepNow(),        rb.useGravity(), rb.isKinematic(),
                    rb.constraints(), gravity,         static_cast<int>(r.parts.size())};
  if (!force && want == r.applied) return;
  r.revision = NextRevision();
  btRigidBody& b = *r.body;
  bool inWorld = b.getBroadphaseHandle() != nullptr;
  bool readd = inWorld && b.isKinematicObject() != want.isKinematic;
  if (readd) world.removeRigidBody(&b);

  if (want.isKinematic) {
    b.setMassProps(0, btVector3(0, 0, 0));
    b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    float m = std::max(want.mass, kMinMass);
    btVector3 inertia(m, m, m);  // no shape yet: a unit tensor per unit of mass
    if (r.compound->getNumChildShapes() > 0) r.compound->calculateLocalInertia(m, inertia);
    b.setCollisionFlags(b.getCollisionFlags() &
                        ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
    b.setMassProps(m, inertia);
    if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
  }
  b.updateInertiaTensor();

  if (!want.isKinematic && want.useGravity) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(ToBt(gravity));
  } else {
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
  b.setDamping(DampingFor(want.drag, want.step), DampingFor(want.angularDrag, want.step));

  btVector3 lin = LinearFactor(want.constraints), ang = AngularFactor(want.constraints);
  b.setLinearFactor(lin);
  b.setAngularFactor(ang);
  b.setLinearVelocity(b.getLinearVelocity() * lin);
  b.setAngularVelocity(b.getAngularVelocity() * ang);

  if (readd) world.addRigidBody(&b);
  if (!(want == r.applied)) b.activate(true);
  r.applied = want;
}

void PhysicsWorld::State::PushBody(BodyRecord& r, bool stepping) {
  btRigidBody& b = *r.body;
  bool kinematic = r.rb->isKinematic();
  Pose now = PoseOf(r.rb->transform());
  if (!(now == r.lastPose)) {
    btTransform x = ToBt(now);
    b.setWorldTransform(x);
    // A kinematic body keeps its previous pose as the start of the step: Bullet derives the
    // velocity with which it pushes others from the difference.
    if (!kinematic) b.setInterpolationWorldTransform(x);
    b.activate(true);
    if (BoxMatters(b)) world.updateSingleAabb(&b);
    r.lastPose = now;
    r.revision = NextRevision();
  }
  if (stepping && r.hasMove) {
    r.hasMove = false;
    btTransform x = b.getWorldTransform();
    x.setOrigin(ToBt(r.movePosition));
    b.setWorldTransform(x);
    if (!kinematic) b.setInterpolationWorldTransform(x);
    b.activate(true);
    r.movedThisStep = true;
    r.revision = NextRevision();
  }
  bool partsMoved = false;
  for (size_t i = 0; i < r.parts.size(); ++i) {
    ColliderRecord& part = *r.parts[i];
    if (&part.collider->gameObject() == &r.rb->gameObject()) continue;  // cannot move within its own body
    Pose local = LocalPose(part, r);
    if (local == part.localPose) continue;
    part.localPose = local;
    r.compound->updateChildTransform(static_cast<int>(i), ToBt(local), false);
    partsMoved = true;
  }
  if (partsMoved) {
    r.revision = NextRevision();
    r.compound->recalculateLocalAabb();
    world.updateSingleAabb(&b);
    b.activate(true);
  }
}

void PhysicsWorld::State::PushStandalone(ColliderRecord& rec) {
  if (!rec.object) return;
  Pose now = PoseOf(rec.collider->transform());
  if (now == rec.lastPose) return;
  bool isStatic = rec.mode == Mode::Static;
  if (isStatic) WakeBodiesNear(*rec.object);  // what rested on it where it was
  rec.lastPose = now;
  rec.object->setWorldTransform(StandaloneTransform(rec));
  world.updateSingleAabb(rec.object.get());
  rec.revision = NextRevision();
  rec.boxFresh = rec.mode == Mode::Trigger;
  if (isStatic) WakeBodiesNear(*rec.object);
}

void PhysicsWorld::State::WakeBodiesNear(const btCollisionObject& object) {
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  btVector3 pad(0.05f, 0.05f, 0.05f);
  BodyWaker waker;
  broadphase.aabbTest(lo - pad, hi + pad, waker);
}

// ---------------------------------------------------------------------------------------------
// Sync out: dynamic bodies to their transforms

bool PhysicsWorld::State::WriteBack(BodyRecord& r) {
  Rigidbody& rb = *r.rb;
  btRigidBody& b = *r.body;
  bool kinematic = rb.isKinematic();
  bool moved = r.movedThisStep;
  r.movedThisStep = false;
  if (kinematic ? !moved : !(moved || b.isActive())) return false;
  btTransform x = b.getWorldTransform();
  if (!kinematic) {
    // Frozen axes stay exactly where they were: the solver's position correction would otherwise
    // let them drift by tiny amounts.
    int c = rb.constraints();
    btVector3 origin = x.getOrigin();
    const btVector3& before = r.preStep.getOrigin();
    bool fixed = false;
    for (int axis = 0; axis < 3; ++axis)
      if ((c & (RigidbodyConstraints::FreezePositionX << axis)) && origin[axis] != before[axis]) {
        origin[axis] = before[axis];
        fixed = true;
      }
    if ((c & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation &&
        !(x.getBasis() == r.preStep.getBasis())) {
      x.setBasis(r.preStep.getBasis());
      fixed = true;
    }
    if (fixed) {
      x.setOrigin(origin);
      b.setWorldTransform(x);
      b.setInterpolationWorldTransform(x);
      r.revision = NextRevision();
    }
  }
  Transform& t = rb.transform();
  Pose p = FromBt(x);
  bool wrote = false;
  if (!(p.position == t.position())) {
    t.set_position(p.position);
    wrote = true;
  }
  if (!(p.rotation == t.rotation())) {
    t.set_rotation(p.rotation);
    wrote = true;
  }
  r.lastPose = PoseOf(t);
  return wrote;
}

// ---------------------------------------------------------------------------------------------
// Triggers

void PhysicsWorld::State::UpdateShapeBox(ColliderRecord& rec) {
  if (rec.boxRevision == rec.revision) return;
  rec.shape->getAabb(rec.object->getWorldTransform(), rec.boxLo, rec.boxHi);
  rec.boxRevision = rec.revision;
}

void PhysicsWorld::State::FindTriggerPairs() {
  found.clear();
  // The world's broadphase pairs are a cheap filter (padded boxes: a pair enters early and leaves
  // late, and the layer filter has parted what can never report); each pair with a trigger in it
  // is there once, and the pair test decides. Shapes whose own boxes (margins included) are apart
  // this step cannot touch, so they skip the test.
  btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    btBroadphasePair& pair = pairs[i];
    auto* first = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* second = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const ObjectTag* firstTag = TagOf(first);
    const ObjectTag* secondTag = TagOf(second);
    if (!firstTag || !secondTag) continue;
    bool firstTrigger = firstTag->kind == ObjectTag::Kind::Trigger;
    bool secondTrigger = secondTag->kind == ObjectTag::Kind::Trigger;
    if (!firstTrigger && !secondTrigger) continue;
    // Tested from the trigger's side; between two triggers, from the older one's.
    bool fromFirst = firstTrigger && (!secondTrigger || firstTag->collider->id < secondTag->collider->id);
    btCollisionObject* trigger = fromFirst ? first : second;
    btCollisionObject* other = fromFirst ? second : first;
    const ObjectTag* tag = fromFirst ? secondTag : firstTag;
    ColliderRecord* rec = (fromFirst ? firstTag : secondTag)->collider;
    if (rec->collider->IsDestroyPending()) continue;
    // Boxes of triggers and static colliders are kept while they stand still (a crowd's triggers
    // meet each other and the same static colliders many times over).
    UpdateShapeBox(*rec);
    btVector3 otherLo, otherHi;
    if (tag->kind == ObjectTag::Kind::Body) {
      other->getCollisionShape()->getAabb(other->getWorldTransform(), otherLo, otherHi);
    } else {
      UpdateShapeBox(*tag->collider);
      otherLo = tag->collider->boxLo;
      otherHi = tag->collider->boxHi;
    }
    if (!TestAabbAgainstAabb2(rec->boxLo, rec->boxHi, otherLo, otherHi)) continue;
    // The test contactPairTest makes, with the pair's collision algorithm kept from one step to the
    // next in the pair itself (freed by Bullet when the pair ends, or when either object leaves the
    // world, as it does whenever its shape is rebuilt; a compound body's algorithm follows the
    // compound's changes by itself), made again only when either object has changed. The world's
    // dispatcher never looks at a trigger's pair (TriggerAwareDispatcher), so the slot is free.
    btCollisionObjectWrapper self(nullptr, trigger->getCollisionShape(), trigger, trigger->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper them(nullptr, other->getCollisionShape(), other, other->getWorldTransform(), -1, -1);
    if (!pair.m_algorithm) {
      btCollisionAlgorithm* test = triggerDispatcher.findAlgorithm(&self, &them, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
      if (!test) continue;
      void* mem = triggerDispatcher.allocateCollisionAlgorithm(sizeof(TriggerPairTest));
      pair.m_algorithm = new (mem) TriggerPairTest(&triggerDispatcher, test);
    }
    // Only this search puts algorithms into a trigger's pairs.
    uint64_t otherRevision = tag->kind == ObjectTag::Kind::Body ? tag->body->revision : tag->collider->revision;
    const std::vector<int>& touching =
        static_cast<TriggerPairTest*>(pair.m_algorithm)
            ->Touching(&self, &them, world.getDispatchInfo(), rec->revision, otherRevision);
    for (int index : touching) {
      ColliderRecord* o = ColliderAt(other, index);
      if (!o || o == rec || o->mode == Mode::None || o->collider->IsDestroyPending()) continue;
      if (!(rec->body || o->body) || (rec->body && rec->body == o->body)) continue;
      if (!layers.Collides(rec->layer, o->layer)) continue;
      found.push_back(TriggerContacts::FoundOf(*rec->collider, *o->collider));
    }
  }
  // Handed over in key order (the broadphase keeps its pairs in an order of its own).
  std::sort(found.begin(), found.end(),
            [](const TriggerContacts::Found& x, const TriggerContacts::Found& y) { return x.key < y.key; });
}

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld()
    : s_(std::make_unique<State>([this](const Collider& c) -> GameObject* {
        // A registered collider's record knows its body as of this step's sync (trigger messages go
        // out for every pair every step: walking the parents for each would cost more than the test).
        if (const ColliderRecord* rec = s_->FindCollider(c); rec && rec->mode != Mode::None)
          return rec->body ? &rec->body->rb->gameObject() : nullptr;
        Rigidbody* rb = AttachedRigidbody(c);
        return rb ? &rb->gameObject() : nullptr;
      })) {}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world (they should not) must not call back into it.
  for (auto& [id, r] : s_->bodies) {
    r->rb->registered_ = false;
    r->rb->record_ = nullptr;
  }
  for (auto& [id, r] : s_->colliders) {
    r->collider->registered_ = false;
    r->collider->record_ = nullptr;
  }
}

void PhysicsWorld::FixedStep() {
  float step = StepNow();
  if (!(step > 0)) return;
  State& s = *s_;
  s.Sync(true);
  for (auto& [id, r] : s.bodies) r->preStep = r->body->getWorldTransform();
  // One step of exactly `step`: the runtime already runs this at the fixed rate.
  s.world.stepSimulation(step, 0);
  ++s.steps;
  // Bullet has moved the dynamic bodies (a kinematic one moves only with its transform).
  for (auto& [id, r] : s.bodies)
    if (!r->body->isKinematicObject()) r->revision = s.NextRevision();
  bool wrote = false;
  for (auto& [id, r] : s.bodies) wrote = s.WriteBack(*r) || wrote;
  // Triggers that moved with their bodies (nothing else moves a transform during the step).
  if (wrote)
    for (auto& [id, r] : s.colliders) s.PushStandalone(*r);
  s.FindTriggerPairs();
  s.triggers.Update(s.found);
}

void PhysicsWorld::OnComponentDestroyed(Component& c) {
  if (auto* col = dynamic_cast<Collider*>(&c); col && col->registered_) Unregister(*col, false);
  if (auto* rb = dynamic_cast<Rigidbody*>(&c); rb && rb->registered_) Unregister(*rb);
}

void PhysicsWorld::SyncTransforms() { s_->Sync(false); }

Vector3 PhysicsWorld::gravity() const { return s_->gravity; }

void PhysicsWorld::set_gravity(Vector3 g) {
  s_->gravity = g;
  s_->world.setGravity(ToBt(g));  // bodies pick it up at the next sync
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (s_->layers.Set(a, b, !ignore)) s_->refilter = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !s_->layers.Collides(a, b); }

uint64_t PhysicsWorld::stepCount() const { return s_->steps; }

void PhysicsWorld::Register(Rigidbody& rb) {
  if (rb.registered_) return;
  State& s = *s_;
  auto rec = std::make_unique<BodyRecord>();
  rec->rb = &rb;
  rec->id = rb.GetInstanceID();
  rec->compound = std::make_unique<btCompoundShape>();
  Pose pose = PoseOf(rb.transform());
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, rec->compound.get(), btVector3(1, 1, 1));
  info.m_startWorldTransform = ToBt(pose);
  info.m_friction = kFriction;
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  rec->body = std::make_unique<btRigidBody>(info);
  rec->tag = {ObjectTag::Kind::Body, rb.gameObject().layer(), rec.get(), nullptr};
  rec->body->setUserPointer(&rec->tag);
  rec->lastPose = pose;
  rec->preStep = rec->body->getWorldTransform();
  rec->revision = s.NextRevision();
  s.ApplySettings(*rec, true);
  if (!rb.isKinematic()) {
    rec->body->setLinearVelocity(ToBt(rb.velocity_) * LinearFactor(rb.constraints()));
    rec->body->setAngularVelocity(ToBt(rb.angularVelocity_) * AngularFactor(rb.constraints()));
  }
  s.world.addRigidBody(rec->body.get());
  rb.registered_ = true;
  rb.record_ = rec.get();
  s.bodies.emplace(rec->id, std::move(rec));
  // Colliders join the body at the next sync.
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  State& s = *s_;
  rb.registered_ = false;
  BodyRecord* r = s.FindBody(rb);
  if (!r) return;
  // A body enabled again later goes on as it was going.
  rb.velocity_ = FromBt(r->body->getLinearVelocity());
  rb.angularVelocity_ = FromBt(r->body->getAngularVelocity());
  for (auto& [id, c] : s.colliders)
    if (c->body == r) s.Detach(*c, false);  // they find their new place at the next sync
  s.world.removeRigidBody(r->body.get());
  rb.record_ = nullptr;
  s.bodies.erase(r->id);
}

void PhysicsWorld::Register(Collider& c) {
  if (c.registered_) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = &c;
  rec->id = c.GetInstanceID();
  rec->layer = c.gameObject().layer();
  c.registered_ = true;
  c.record_ = rec.get();
  s_->colliders.emplace(rec->id, std::move(rec));
  // Built at the next sync, when it is known which body (if any) it belongs to.
}

void PhysicsWorld::Unregister(Collider& c, bool deliverExits) {
  State& s = *s_;
  c.registered_ = false;
  if (ColliderRecord* rec = s.FindCollider(c)) {
    c.record_ = nullptr;
    s.Detach(*rec);
    s.colliders.erase(rec->id);
  }
  // Last, so that a handler that enables the collider again finds it gone and registers it anew.
  Runtime* rt = Runtime::TryCurrent();
  s.triggers.Remove(c, deliverExits && rt && !rt->isQuitting());
}

btRigidBody* PhysicsWorld::BulletBody(const Rigidbody& rb) const {
  BodyRecord* r = s_->FindBody(rb);
  return r ? r->body.get() : nullptr;
}

void PhysicsWorld::ApplySettings(Rigidbody& rb) {
  if (BodyRecord* r = s_->FindBody(rb)) s_->ApplySettings(*r, false);
}

void PhysicsWorld::MoveBody(Rigidbody& rb, Vector3 position) {
  if (BodyRecord* r = s_->FindBody(rb)) {
    r->hasMove = true;
    r->movePosition = position;
  }
}

Rigidbody* PhysicsWorld::AttachedRigidbody(const Collider& c) const {
  BodyRecord* r = s_->AttachmentOf(c);
  return r ? r->rb : nullptr;
}

Bounds PhysicsWorld::WorldBounds(const Collider& c) {
  s_->Sync(false);
  ColliderRecord* rec = s_->FindCollider(c);
  if (!rec || rec->mode == Mode::None) return Bounds(c.transform().position(), Vector3::zero());
  btTransform x;
  if (rec->mode == Mode::Part)
    x = rec->body->body->getWorldTransform() * ToBt(rec->localPose);
  else
    x = rec->object->getWorldTransform();
  btVector3 lo, hi;
  rec->shape->getAabb(x, lo, hi);
  Bounds b;
  b.center = FromBt((lo + hi) * 0.5f);
  b.extents = FromBt((hi - lo) * 0.5f);
  return b;
}

}  // namespace engine
