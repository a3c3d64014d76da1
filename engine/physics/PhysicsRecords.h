// What the physics world keeps per registered component (internal to the physics module).
// The world owns every Bullet object; each collision object's user pointer is its ObjectTag.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"

namespace engine {

class Rigidbody;
struct BodyRecord;
struct ColliderRecord;

struct ObjectTag {
  enum class Kind { Body, Static, Trigger };
  Kind kind = Kind::Static;
  int layer = 0;
  BodyRecord* body = nullptr;          // the body this object is or moves with
  ColliderRecord* collider = nullptr;  // Static and Trigger objects: their collider
};

inline const ObjectTag* TagOf(const btCollisionObject* o) {
  return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}

// The settings last pushed into a body, compared each sync so that fields written directly (scene
// loading, cloning) are picked up too.
struct BodySettings {
  float mass = 0, drag = 0, angularDrag = 0, step = 0;
  bool useGravity = false, isKinematic = false;
  int constraints = -1;
  Vector3 gravity;
  int parts = -1;
  bool operator==(const BodySettings&) const = default;
};

struct ColliderRecord {
  enum class Mode { None, Static, Trigger, Part };
  Collider* collider = nullptr;  // valid while registered; the record goes before the component
  uint64_t id = 0;
  Mode mode = Mode::None;
  BodyRecord* body = nullptr;  // Part: the compound it is in; Trigger: the body it moves with
  ColliderShape builtShape;
  Vector3 builtScale;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // Static and Trigger modes
  ObjectTag tag;
  int layer = 0;
  Pose lastPose;   // Static and Trigger: the transform's pose last pushed
  Pose localPose;  // Part: pose in the body's frame, centre included
  // Static and Trigger: the shape's own box (margins included) at the pose of `boxRevision`.
  btVector3 boxLo, boxHi;
  uint64_t boxRevision = 0;
  // Trigger: its broadphase box was set by the sync for its present pose and Bullet has not looked
  // at the boxes since (its own pass over every object need not set the same box again).
  bool boxFresh = false;
  // Static and Trigger: changes whenever the object's pose is set (a new object takes a new one).
  uint64_t revision = 0;
};

struct BodyRecord {
  Rigidbody* rb = nullptr;  // valid while registered
  uint64_t id = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> parts;  // compound child i is parts[i]
  ObjectTag tag;
  BodySettings applied;
  Pose lastPose;  // the transform's pose last pushed or written
  bool hasMove = false;
  Vector3 movePosition;
  bool movedThisStep = false;
  btTransform preStep;
  // Changes whenever Bullet's pose of the body or its compound's children may have changed
  // (Bullet's own revision of a compound counts additions and removals only).
  uint64_t revision = 0;
};

}  // namespace engine
