// Physics: ray casts, overlap tests and the layer collision matrix of the running world.
// Queries see every transform and collider change made so far (the world syncs before answering).
// Triggers are left out of queries unless `hitTriggers` asks for them: ground and pointer rays
// should not stop on trigger volumes.
#pragma once
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr int AllLayers = ~0;
  static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

  static Vector3 gravity();
  static void set_gravity(Vector3 g);

  // The nearest hit along the ray within maxDistance (infinity allowed) on the layers of layerMask.
  static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, bool hitTriggers = false);
  // Every collider the ray passes into, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers = false);
  // Colliders touching or inside the sphere, in creation order.
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers = false);

  // Layers 0-31; by default every layer collides with every layer. Affects contacts and triggers,
  // not queries (those take a layer mask).
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  // Pushes moved transforms into the world now (steps and queries do this themselves).
  static void SyncTransforms();
};

}  // namespace engine
