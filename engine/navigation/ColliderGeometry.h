// How a collider becomes navigation geometry: boxes exactly (turned and scaled with their
// transform), spheres and capsules as the upright boxes around them.
#pragma once
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/physics/Collider.h"

namespace engine {

class Transform;

void AddColliderGeometry(NavMeshGeometry& geometry, const Transform& transform, const ColliderShape& shape);

}  // namespace engine
