#include "engine/physics/Collider.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
  if (registered_)
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Unregister(*this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
  PhysicsWorld* w = PhysicsWorld::Find();
  return w ? w->AttachedRigidbody(*this) : nullptr;
}

Bounds Collider::bounds() const {
  PhysicsWorld* w = PhysicsWorld::Find();
  return w ? w->WorldBounds(*this) : Bounds(transform().position(), Vector3::zero());
}

void Collider::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("isTrigger", isTrigger_);
  v("center", center_);
}

void Collider::OnEnable() { PhysicsWorld::Get().Register(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->Unregister(*this);
}

}  // namespace engine
