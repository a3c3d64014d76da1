// Rigidbody: puts its object under the physics simulation. Dynamic bodies fall, collide and are
// pushed; their poses are written back to the transform after every fixed step. Kinematic bodies
// follow their transform (or MovePosition) and push dynamic ones without being pushed.
// Colliders on the object and on children without a Rigidbody of their own form the body's shape.
// Game code may move the transform at any time: the body is teleported before the next step.
// Constraints freeze motion along world axes and take effect at once, also while the body moves.
// Disabling the component or its object takes the body out of the simulation (its colliders are
// static meanwhile); enabled again, it goes on with the velocity it had.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

class btRigidBody;

namespace engine {

struct BodyRecord;

// Bit values as game data writes them: 116 frees only x and z, 126 freezes everything.
struct RigidbodyConstraints {
  enum : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
  };
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void set_mass(float mass);
  // Linear and angular drag, per second (0: none).
  float drag() const { return drag_; }
  void set_drag(float drag);
  float angularDrag() const { return angularDrag_; }
  void set_angularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void set_useGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void set_isKinematic(bool kinematic);
  int constraints() const { return constraints_; }
  void set_constraints(int bits);

  // World units per second; components along frozen axes read and write as zero.
  Vector3 velocity() const;
  void set_velocity(Vector3 v);
  // Radians per second around world axes.
  Vector3 angularVelocity() const;
  void set_angularVelocity(Vector3 w);

  // The body's pose in the simulation (the transform's until the body exists).
  Vector3 position() const;
  Quaternion rotation() const;
  // Moves the body to `position` during the next fixed step (a kinematic body pushes what is in its way).
  void MovePosition(Vector3 position);
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void WakeUp();
  void Sleep();
  bool IsSleeping() const;

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  btRigidBody* Body() const;
  void Apply();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = RigidbodyConstraints::None;
  // Held until the body exists.
  Vector3 velocity_;
  Vector3 angularVelocity_;
  bool registered_ = false;
  BodyRecord* record_ = nullptr;  // the world's record of it while registered
};

}  // namespace engine
