#include "engine/animation/WalkCycle.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AxisRotation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Bit for bit, where Vector3 and Quaternion compare within a tolerance.
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

void WalkCycle::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("fullSpeed", fullSpeed);
  v("lean", lean);
  v("swing", swing);
  v("bob", bob);
  v("stride", stride);
  v("smoothing", smoothing);
  v("leftArm", leftArm);
  v("rightArm", rightArm);
  v("leftLeg", leftLeg);
  v("rightLeg", rightLeg);
}

void WalkCycle::Bind(Limb& limb, const std::string& name, float offset) {
  if (name.empty()) return;
  Transform* t = transform().Find(name);
  if (!t) {
    Debug::LogWarning("WalkCycle on " + gameObject().name() + ": no child \"" + name + "\"; that limb stays still");
    return;
  }
  limb.transform = Ref<Transform>(t);
  limb.rest = t->localRotation();
  limb.offset = offset;
}

void WalkCycle::Start() {
  // Each leg against the other, each arm against the leg on its side.
  Bind(limbs_[0], leftLeg, 0);
  Bind(limbs_[1], rightLeg, Mathf::PI);
  Bind(limbs_[2], leftArm, Mathf::PI);
  Bind(limbs_[3], rightArm, 0);
  lastPosition_ = transform().position();
  restPosition_ = transform().localPosition();
  restRotation_ = transform().localRotation();
}

void WalkCycle::PoseLimbs(float amount) {
  // Limbs in step (a leg and the arm on the other side) have the same offset and so the very same
  // swing: it is worked out once for them.
  float offsets[4];
  Quaternion swings[4];
  int distinct = 0;
  for (Limb& limb : limbs_) {
    Transform* t = limb.transform.get();
    if (!t) continue;
    int i = 0;
    while (i < distinct && offsets[i] != limb.offset) ++i;
    if (i == distinct) {
      offsets[distinct] = limb.offset;
      swings[distinct++] = AboutUnitAxis(swing * amount * std::sin(phase_ + limb.offset), Vector3::right());
    }
    t->set_localRotation(limb.rest * swings[i]);
  }
}

void WalkCycle::LateUpdate() {
  const float dt = Time::deltaTime();
  Transform& t = transform();
  const Vector3 now = t.position();
  if (dt <= 0) return;  // paused: hold the pose
  Vector3 moved = now - lastPosition_;
  lastPosition_ = now;
  moved.y = 0;  // a lift (the rescue) is not a walk
  const Vector3 measured = moved * (1.0f / dt);
  velocity_ = Vector3::Lerp(velocity_, measured, Mathf::Clamp01(smoothing * dt));
  // The eased speed would otherwise creep down through the denormals for seconds, each step
  // writing a pose no one could tell from rest.
  if (velocity_.sqrMagnitude() < kStandingSpeed * kStandingSpeed) velocity_ = Vector3::zero();
  // Standing still in the rest pose it wrote itself, a frame would write the very same values.
  if (Same(velocity_, Vector3::zero()) && moved.x == 0 && moved.z == 0 && AtRest()) return;

  const float speed = velocity_.magnitude();
  const float amount = fullSpeed > 0 ? Mathf::Clamp01(speed / fullSpeed) : 0.0f;
  if (stride > 0) phase_ = std::fmod(phase_ + 2 * Mathf::PI * moved.magnitude() / stride, 2 * Mathf::PI);

  // Lean about the horizontal axis across the direction of travel, in the parent's frame, so that
  // a character walking sideways to its facing leans sideways.
  Quaternion leanRotation = Quaternion::identity();
  if (speed > 1e-3f) {
    Transform* parent = t.parent();
    Vector3 dir = parent ? parent->InverseTransformDirection(velocity_) : velocity_;
    dir.y = 0;
    if (dir.sqrMagnitude() > 1e-8f)
      leanRotation = Quaternion::AngleAxis(lean * amount, Vector3::Cross(Vector3::up(), dir.normalized()));
  }
  t.set_localRotation(leanRotation * restRotation_);
  t.set_localPosition(restPosition_ + Vector3{0, bob * amount * std::fabs(std::sin(phase_)), 0});
  PoseLimbs(amount);
  resting_ = speed == 0;
  if (resting_) {
    restWritten_ = {t.localPosition(), t.localRotation()};
    for (Limb& limb : limbs_)
      if (Transform* lt = limb.transform.get()) limb.written = lt->localRotation();
  }
}

bool WalkCycle::AtRest() const {
  if (!resting_) return false;
  const Transform& t = transform();
  if (!Same(t.localPosition(), restWritten_.position) || !Same(t.localRotation(), restWritten_.rotation)) return false;
  for (const Limb& limb : limbs_)
    if (const Transform* lt = limb.transform.get(); lt && !Same(lt->localRotation(), limb.written)) return false;
  return true;
}

BR_REGISTER_COMPONENT(WalkCycle);

}  // namespace engine
