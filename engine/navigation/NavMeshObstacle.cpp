/*
 * Registers the obstacle with NavMeshWorld while it is enabled, and turns its local box into the
 * world-space box that is carved.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshWorld.h"

namespace engine {

BR_REGISTER_COMPONENT(NavMeshObstacle);

// Only the four settings are visited; the carved id, generation and box are run-time state.
void NavMeshObstacle::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("center", center_);
  v("size", size_);
  v("carving", carving_);
  v("carvingMoveThreshold", carvingMoveThreshold_);
}

CarveBox NavMeshObstacle::WorldBox() const {
  const Transform& t = transform();
  const Matrix4x4 m = t.localToWorldMatrix();
  // The box's axes in the world, with the object's scale in them.
  const Vector3 ax = m.MultiplyVector(Vector3(size_.x * 0.5f, 0, 0));
  // Half an edge as a world vector: its length is the scaled half extent.
  const Vector3 ay = m.MultiplyVector(Vector3(0, size_.y * 0.5f, 0));
  const Vector3 az = m.MultiplyVector(Vector3(0, 0, size_.z * 0.5f));
  CarveBox box;
  box.center = m.MultiplyPoint3x4(center_);
  const Vector3 up = ay.normalized();
  // An upside-down box counts as upright too, having the same footprint.
  if (up.y > 0.9998f || up.y < -0.9998f) {  // upright within about a degree
    box.halfExtents = Vector3(ax.magnitude(), std::fabs(ay.y), az.magnitude());
    // A box with no width gives no direction, so the object's own right axis supplies the yaw.
    const Vector3 right = ax.magnitude() > 1e-6f ? ax : m.MultiplyVector(Vector3::right());
    // A right axis of (0, 0, -1) gives atan2(1, 0), a quarter turn.
    box.yaw = std::atan2(-right.z, right.x);
  } else {
    // Tilted: carve the world-aligned box around it.
    box.halfExtents = Vector3(std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                              std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                              std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z));
    // The extents already lie along the world axes, so no turn may be added.
    box.yaw = 0.0f;
  }
  return box;
}

void NavMeshObstacle::OnEnable() { Runtime::Get<NavMeshWorld>().AddObstacle(*this); }

void NavMeshObstacle::OnDisable() {
  // Does nothing when there is no navigation world to leave.
  if (NavMeshWorld* w = Runtime::TryGet<NavMeshWorld>()) w->RemoveObstacle(*this);
}

}  // namespace engine
