// WalkCycle: the gait of a walking character, from how fast it really moves. It watches its own
// object's world position (moved by a parent: a navigation agent) and, in proportion to the
// ground speed up to `fullSpeed`, leans the object into the direction of travel by up to `lean`
// degrees, bobs it `bob` units on every step and swings four limb children (by name, each a pivot
// at the shoulder or hip) forward and back by up to `swing` degrees, each leg against the other
// and each arm against its leg. The steps follow the distance walked (`stride`: units a full
// cycle of two steps covers), so the feet keep pace with the ground. Standing still, everything
// eases back to the pose the prefab gave it.
//
// Put it on an object of its own between the model and the visible parts, so that what else
// animates the model (an Animator's bob or fall) composes with it instead of fighting it.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Transform;

class WalkCycle final : public Component {
 public:
  float fullSpeed = 2.5f;  // units a second at which lean and swing are whole
  float lean = 10;         // degrees
  float swing = 35;        // degrees
  float bob = 0;           // units
  float stride = 1.2f;     // units a cycle (two steps) covers
  float smoothing = 10;    // how fast the measured speed follows the real one, per second
  std::string leftArm, rightArm, leftLeg, rightLeg;

  // The smoothed ground velocity and the step phase (radians), for tests and the debugging dump.
  Vector3 velocity() const { return velocity_; }
  float phase() const { return phase_; }

  void Describe(FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;

 private:
  // Slower than this (units a second) the smoothed speed counts as standing.
  static constexpr float kStandingSpeed = 1e-4f;
  struct Limb {
    Ref<Transform> transform;
    Quaternion rest;
    float offset = 0;    // radians
    Quaternion written;  // last rest pose written, while resting_
  };
  void Bind(Limb& limb, const std::string& name, float offset);
  // Each limb swung by `amount` (0..1) of `swing` at the current phase, in limb order.
  void PoseLimbs(float amount);
  // The rest pose written last frame is still what every transform holds (nothing else moved them).
  bool AtRest() const;

  Limb limbs_[4];
  Vector3 lastPosition_;
  Vector3 velocity_;
  Vector3 restPosition_;
  Quaternion restRotation_;
  float phase_ = 0;
  bool resting_ = false;
  struct {
    Vector3 position;
    Quaternion rotation;
  } restWritten_;
};

}  // namespace engine
