// RaycastHit: what a ray met. The pointers are valid for the rest of the frame; keep a Ref<> to
// hold on to what was hit for longer.
#pragma once
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
  Transform* transform = nullptr;  // the rigidbody's transform when there is one, else the collider's
};

}  // namespace engine
