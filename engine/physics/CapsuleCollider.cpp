/*
 * Packs the capsule's fields into a ColliderShape and describes them to a FieldVisitor.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

BR_REGISTER_COMPONENT(CapsuleCollider);

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.direction = direction_;
  return s;
}

void CapsuleCollider::Describe(FieldVisitor& v) {
  Collider::Describe(v);
  v("radius", radius_);
  v("height", height_);
  v("direction", direction_);
  // The visitor works on the field itself, past the setter, so a value just read is clamped here:
  // 7 becomes 2.
  if (v.reading()) set_direction(direction_);
}

}  // namespace engine
