// CapsuleCollider: a capsule of total `height` (both rounded ends included) along the local axis
// `direction` (0 x, 1 y, 2 z). The height scales with that axis of the object's scale, the radius
// with the larger of the other two; a height below two radii gives a ball.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void set_radius(float radius) { radius_ = radius; }
  float height() const { return height_; }
  void set_height(float height) { height_ = height; }
  int direction() const { return direction_; }
  void set_direction(int axis) { direction_ = axis < 0 ? 0 : (axis > 2 ? 2 : axis); }

  ColliderShape shape() const override;
  void Describe(FieldVisitor& v) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
