// SphereCollider: a ball of `radius` around `center`; the radius scales with the largest axis of
// the object's scale.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void set_radius(float radius) { radius_ = radius; }

  ColliderShape shape() const override;
  void Describe(FieldVisitor& v) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
