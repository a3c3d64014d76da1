// Collider: the volume of an object for physics, triggers, ray casts and pointer presses.
//   - Without a Rigidbody on its object or a parent it is static; it still follows its transform
//     when game code moves it.
//   - Under a Rigidbody (the nearest one up the hierarchy) a solid collider becomes part of that
//     body's compound shape; a trigger moves with the body but never pushes anything.
//   - A trigger reports overlaps (OnTriggerEnter/Stay/Exit) instead of colliding.
// Sizes scale with the transform's lossyScale. Shape, trigger flag, layer and hierarchy changes
// are picked up before the next fixed step or query.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

namespace engine {

class Rigidbody;
struct ColliderRecord;

// A collider's volume in its object's local space, before scaling.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vector3 center;
  Vector3 size = Vector3::one();  // box
  float radius = 0.5f;            // sphere and capsule
  float height = 2.0f;            // capsule, both ends included
  int direction = 1;              // capsule axis: 0 x, 1 y, 2 z
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool trigger) { isTrigger_ = trigger; }
  Vector3 center() const { return center_; }
  void set_center(Vector3 center) { center_ = center; }

  // The Rigidbody this collider moves with (its own object's or the nearest parent's), or nullptr.
  Rigidbody* attachedRigidbody() const;
  // World-space bounding box (empty at the transform's position while the collider is not enabled).
  Bounds bounds() const;
  virtual ColliderShape shape() const = 0;

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  Vector3 center_;
  bool isTrigger_ = false;

 private:
  friend class PhysicsWorld;
  bool registered_ = false;
  ColliderRecord* record_ = nullptr;  // the world's record of it while registered
};

}  // namespace engine
