/*
 * Turns a ColliderShape and an object's scale into a Bullet shape. BuildShape drops the signs of
 * the scale, sizes the shape by kind and leaves out the centre, which ScaledCenter gives
 * separately with the signs kept. Half extents and radii never fall below kMinExtent, so a zero
 * size or scale still gives a solid shape.
 */
#include "engine/physics/BulletShapes.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace engine {
namespace {

// Bullet keeps a margin inside boxes; thin or tiny boxes need a smaller one to keep their size.
constexpr float kBoxMargin = 0.04f;
constexpr float kMinExtent = 0.0005f;

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

Vector3 ScaledCenter(const ColliderShape& shape, Vector3 scale) { return Vector3::Scale(shape.center, scale); }

std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& shape, Vector3 scale) {
  Vector3 s = Abs(scale);
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      Vector3 half = Vector3::Scale(Abs(shape.size), s) * 0.5f;
      half = Vector3::Max(half, {kMinExtent, kMinExtent, kMinExtent});
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // A smallest half extent of 0.01 gives a margin of 0.005 instead of 0.04.
      box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
      return box;
    }
    case ColliderShape::Kind::Sphere: {
      float r = std::fabs(shape.radius) * std::max({s.x, s.y, s.z});
      return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
    }
    case ColliderShape::Kind::Capsule: {
      int axis = std::clamp(shape.direction, 0, 2);
      // With direction 1, radius 0.5, height 2 and scale (1, 2, 3), radial is 3, so r is 1.5 and h
      // is 4 - 3 = 1.
      float radial = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
      float r = std::max(std::fabs(shape.radius) * radial, kMinExtent);
      // Bullet's height is the distance between the two cap centres.
      float h = std::max(std::fabs(shape.height) * s[axis] - 2.0f * r, 0.0f);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
  }
  return std::make_unique<btSphereShape>(kMinExtent);
}

}  // namespace engine
