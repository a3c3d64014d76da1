// PhysicsWorld's queries: ray casts and sphere overlaps, filtered by layer mask and trigger flag
// per collider (the children of a body's compound one by one).
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldState.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Bullet's hit fractions are single precision: an "infinite" ray is cut to a length at which a
// hit point is still good to about a millimetre over a level's size.
constexpr float kMaxRayLength = 10000.0f;

// Coarse test per broadphase proxy, made before any shape is tested. A body always passes, since
// its compound may mix layers and its tag names no single collider; objects without a tag are
// skipped.
bool ProxyWanted(btBroadphaseProxy* proxy, int layerMask, bool hitTriggers) {
  const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!tag) return false;
  // A body's children are told apart per hit.
  return tag->kind == ObjectTag::Kind::Body || PhysicsWorld::State::Accept(*tag->collider, layerMask, hitTriggers);
}

// Collects ray hits that pass the mask and trigger flag, resolving each to the collider record
// that was struck. Hits stay in the order Bullet reports them, so the caller has to sort.
class RayHits final : public btCollisionWorld::RayResultCallback {
 public:
  struct Hit {
    float fraction;
    btVector3 normal;
    ColliderRecord* collider;
  };
  RayHits(int layerMask, bool hitTriggers, bool nearestOnly)
      : layerMask_(layerMask), hitTriggers_(hitTriggers), nearestOnly_(nearestOnly) {
    // Selects Bullet's GJK convex cast in place of its default sub-simplex one.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyWanted(proxy, layerMask_, hitTriggers_); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child's index in m_triangleIndex; ColliderAt uses it for
    // bodies only and ignores it for static and trigger objects.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* rec = PhysicsWorld::State::ColliderAt(r.m_collisionObject, child);
    // Returning the fraction unchanged keeps a rejected collider from shortening the ray and
    // hiding what lies behind it.
    if (!rec || !PhysicsWorld::State::Accept(*rec, layerMask_, hitTriggers_)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({r.m_hitFraction, n, rec});
    m_collisionObject = r.m_collisionObject;
    // Shortening the ray lets Bullet drop anything farther. When all hits are wanted the fraction
    // stays at its starting value, so farther ones are still reported.
    if (nearestOnly_) m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }

  std::vector<Hit> hits;

 private:
  int layerMask_;
  bool hitTriggers_;
  bool nearestOnly_;
};

// Gathers the colliders that a probe object touches, judging each contact point Bullet reports by
// its distance and its collider.
class OverlapHits final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapHits(const btCollisionObject* probe, int layerMask, bool hitTriggers)
      : probe_(probe), layerMask_(layerMask), hitTriggers_(hitTriggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyWanted(proxy, layerMask_, hitTriggers_); }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // A positive distance is a gap between the shapes; zero counts as touching.
    if (cp.getDistance() > 0) return 0;
    // Bullet may hand over the pair in either order, so the probe's side has to be found before
    // the other side's child index is read.
    bool probeFirst = w0->getCollisionObject() == probe_;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderRecord* rec = PhysicsWorld::State::ColliderAt(other, probeFirst ? index1 : index0);
    // Several contact points on one collider share its id, and emplace keeps just one entry.
    if (rec && PhysicsWorld::State::Accept(*rec, layerMask_, hitTriggers_)) found.emplace(rec->id, rec->collider);
    return 0;
  }

  std::map<uint64_t, Collider*> found;  // by instance id: creation order

 private:
  const btCollisionObject* probe_;
  int layerMask_;
  bool hitTriggers_;
};

// Shared by both ray queries: syncs the world, casts, sorts by fraction and converts to
// RaycastHit. With nearestOnly the result holds one hit at most.
std::vector<RaycastHit> CastRay(PhysicsWorld::State& s, const Ray& ray, float maxDistance, int layerMask,
                                bool hitTriggers, bool nearestOnly) {
  std::vector<RaycastHit> out;
  Vector3 dir = ray.direction.normalized();
  // The negated comparison also turns away a NaN distance, and the length check a direction that
  // did not normalize to unit length.
  if (!(maxDistance > 0) || dir.sqrMagnitude() < 0.5f) return out;
  float length = std::min(maxDistance, kMaxRayLength);
  // Must come before the cast, or moved transforms would be tested at their old poses. Passing
  // false leaves pending MoveBody requests for the next step.
  s.Sync(false);
  RayHits hits(layerMask, hitTriggers, nearestOnly);
  s.world.rayTest(ToBt(ray.origin), ToBt(ray.origin + dir * length), hits);
  // Needed even for the nearest hit: hits at 0.6 and then 0.3 are both stored, in that order.
  // Equal fractions keep the order in which they were reported.
  std::stable_sort(hits.hits.begin(), hits.hits.end(),
                   [](const RayHits::Hit& a, const RayHits::Hit& b) { return a.fraction < b.fraction; });
  for (const auto& h : hits.hits) {
    RaycastHit hit;
    // Fractions are relative to the cut length: with an infinite maxDistance, 0.25 gives 0.25 *
    // 10000 = 2500.
    hit.distance = h.fraction * length;
    hit.point = ray.origin + dir * hit.distance;
    hit.normal = FromBt(h.normal).normalized();
    hit.collider = h.collider->collider;
    hit.rigidbody = h.collider->body ? h.collider->body->rb : nullptr;
    // A collider that belongs to a body reports the body's transform, not its own.
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &hit.collider->transform();
    out.push_back(hit);
    if (nearestOnly) break;
  }
  return out;
}

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers, RaycastHit& hit) {
  auto hits = CastRay(*s_, ray, maxDistance, layerMask, hitTriggers, true);
  if (hits.empty()) return false;
  // Written only on success; after a miss the caller's hit is left as it was.
  hit = hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
  return CastRay(*s_, ray, maxDistance, layerMask, hitTriggers, false);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers) {
  std::vector<Collider*> out;
  // Rejects negative and NaN radii; zero goes on as a tiny sphere of radius 1e-5.
  if (!(radius >= 0)) return out;
  s_->Sync(false);
  btSphereShape sphere(std::max(radius, 1e-5f));
  // The probe is never added to the world, so it needs no removal; it borrows the sphere, which is
  // declared first and therefore outlives it.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapHits hits(&probe, layerMask, hitTriggers);
  s_->world.contactTest(&probe, hits);
  // The map iterates by ascending id, which gives the result its order.
  for (auto& [id, c] : hits.found) out.push_back(c);
  return out;
}

}  // namespace engine
