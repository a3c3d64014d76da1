/*
 * Forwards each static call to the PhysicsWorld that Runtime::Get returns at that moment, so no
 * world is cached here and state such as gravity and the layer matrix stays in the world.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vector3 Physics::gravity() { return Runtime::Get<PhysicsWorld>().gravity(); }
// Bodies take the new value at the next sync, not during this call.
void Physics::set_gravity(Vector3 g) { Runtime::Get<PhysicsWorld>().set_gravity(g); }

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, bool hitTriggers) {
  // The world's version takes hitTriggers before hit; here it comes last so that it can have a
  // default.
  return Runtime::Get<PhysicsWorld>().Raycast(ray, maxDistance, layerMask, hitTriggers, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
  return Runtime::Get<PhysicsWorld>().RaycastAll(ray, maxDistance, layerMask, hitTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers) {
  return Runtime::Get<PhysicsWorld>().OverlapSphere(center, radius, layerMask, hitTriggers);
}

// A changed matrix entry only marks the world, whose next sync refilters the broadphase pairs.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  Runtime::Get<PhysicsWorld>().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return Runtime::Get<PhysicsWorld>().GetIgnoreLayerCollision(a, b);
}
void Physics::SyncTransforms() { Runtime::Get<PhysicsWorld>().SyncTransforms(); }

}  // namespace engine
