/*
 * Ties a collider to the PhysicsWorld: enabling registers it, disabling or destroying it
 * unregisters it, and its body and bounds are looked up in the world. Only OnEnable uses Get; the
 * other methods use TryGet and cope with a null world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Fields.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
  if (registered_)
    if (PhysicsWorld* w = Runtime::TryGet<PhysicsWorld>()) w->Unregister(*this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
  PhysicsWorld* w = Runtime::TryGet<PhysicsWorld>();
  return w ? w->AttachedRigidbody(*this) : nullptr;
}

Bounds Collider::bounds() const {
  PhysicsWorld* w = Runtime::TryGet<PhysicsWorld>();
  // Without a world the bounds shrink to a zero-size box at the transform's position.
  return w ? w->WorldBounds(*this) : Bounds(transform().position(), Vector3::zero());
}

void Collider::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("isTrigger", isTrigger_);
  v("center", center_);
}

void Collider::OnEnable() { Runtime::Get<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* w = Runtime::TryGet<PhysicsWorld>()) w->Unregister(*this);
}

}  // namespace engine
