/*
 * Packs the box's centre and size into a ColliderShape for the physics code, and adds the size to
 * the fields Collider describes.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

BR_REGISTER_COMPONENT(BoxCollider);

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center_;
  s.size = size_;
  return s;
}

void BoxCollider::Describe(FieldVisitor& v) {
  Collider::Describe(v);
  v("size", size_);
}

}  // namespace engine
