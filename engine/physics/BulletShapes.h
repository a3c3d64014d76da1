// Bullet shapes for our collider descriptions (internal to the physics module).
#pragma once
#include <memory>

#include "engine/physics/Collider.h"

class btCollisionShape;

namespace engine {

// The shape for `shape` at `scale` (the object's lossyScale), centred on its own origin: the
// collider's center is applied by whoever places the shape.
std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& shape, Vector3 scale);
// The centre offset in the object's frame, scaled.
Vector3 ScaledCenter(const ColliderShape& shape, Vector3 scale);

}  // namespace engine
