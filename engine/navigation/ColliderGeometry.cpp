/*
 * Adds one box per collider to the navigation geometry: box shapes go through with the full
 * matrix, the others are first reduced to a scaled size.
 */
#include "engine/navigation/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void AddColliderGeometry(NavMeshGeometry& geometry, const Transform& transform, const ColliderShape& shape) {
  if (shape.kind == ColliderShape::Kind::Box) {
    geometry.AddBox(transform.localToWorldMatrix(), shape.center, shape.size);
    return;
  }
  const Vector3 s = transform.lossyScale();
  const Vector3 scale(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
  Vector3 size;
  if (shape.kind == ColliderShape::Kind::Sphere) {
    const float r = shape.radius * std::max({scale.x, scale.y, scale.z});
    size = Vector3(2 * r, 2 * r, 2 * r);
  } else {
    const int axis = std::clamp(shape.direction, 0, 2);
    const float r = shape.radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    size = Vector3(2 * r, 2 * r, 2 * r);
    // The box is never shorter than the diameter: radius 0.5 with height 0.2 still gives 1 at unit
    // scale.
    size[axis] = std::max(shape.height * scale[axis], 2 * r);
  }
  // Size already includes the scale, so a scaled pose would apply it twice.
  const Matrix4x4 pose = Matrix4x4::TRS(transform.TransformPoint(shape.center), transform.rotation(), Vector3::one());
  geometry.AddBox(pose, Vector3::zero(), size);
}

}  // namespace engine
