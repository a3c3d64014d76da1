/*
 * Hands physics the centre and radius exactly as stored, with no scaling applied here, and
 * describes the radius after the base's own fields.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

BR_REGISTER_COMPONENT(SphereCollider);

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}

void SphereCollider::Describe(FieldVisitor& v) {
  Collider::Describe(v);
  v("radius", radius_);
}

}  // namespace engine
