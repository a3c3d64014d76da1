// BoxCollider: a box of `size` around `center`, in the object's local space.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  Vector3 size() const { return size_; }
  void set_size(Vector3 size) { size_ = size; }

  ColliderShape shape() const override;
  void Describe(FieldVisitor& v) override;

 private:
  Vector3 size_ = Vector3::one();
};

}  // namespace engine
