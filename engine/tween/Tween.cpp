/*
 * Builds tweens as shared PropertyTween cores and edits them through handles. Each factory fills a
 * core and passes it to Register, which adds it to the running TweenSystem; from then on the
 * system advances the core frame by frame, while a handle only changes settings and flags on that
 * same core. Setters do nothing on an empty handle. Delay and loops stop changing once Goto has
 * locked the core on first play, whereas easing and callbacks stay open.
 */
#include "engine/tween/Tween.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

void Tween::Register(const std::shared_ptr<detail::TweenCore>& core) {
  // A tween made while no runtime runs never plays.
  if (Runtime::TryCurrent()) Runtime::Get<TweenSystem>().Add(core);
}

// Transform tweens keep weak handles: a transform destroyed mid-tween stops the tween, and no
// pointer outlives its frame.
Tween Tween::Move(Transform& transform, Vector3 to, float duration) {
  // Passing the transform as the target lets TweenSystem::Update kill the tween before these
  // lambdas would dereference a dead Ref, and lets KillTweensOf find it.
  Ref<Transform> t(transform);
  return Make<Vector3>([t] { return t->position(); }, [t](const Vector3& v) { t->set_position(v); }, to, duration,
                       &transform);
}

Tween Tween::LocalMove(Transform& transform, Vector3 to, float duration) {
  Ref<Transform> t(transform);
  return Make<Vector3>([t] { return t->localPosition(); }, [t](const Vector3& v) { t->set_localPosition(v); }, to,
                       duration, &transform);
}

Tween Tween::Rotate(Transform& transform, Vector3 toEulerDegrees, float duration) {
  return Rotate(transform, Quaternion::Euler(toEulerDegrees), duration);
}

Tween Tween::Rotate(Transform& transform, Quaternion to, float duration) {
  Ref<Transform> t(transform);
  return Make<Quaternion>([t] { return t->rotation(); }, [t](const Quaternion& q) { t->set_rotation(q); },
                          to.normalized(), duration, &transform);
}

Tween Tween::LocalRotate(Transform& transform, Vector3 toEulerDegrees, float duration) {
  return LocalRotate(transform, Quaternion::Euler(toEulerDegrees), duration);
}

Tween Tween::LocalRotate(Transform& transform, Quaternion to, float duration) {
  Ref<Transform> t(transform);
  return Make<Quaternion>([t] { return t->localRotation(); }, [t](const Quaternion& q) { t->set_localRotation(q); },
                          to.normalized(), duration, &transform);
}

Tween Tween::Scale(Transform& transform, Vector3 to, float duration) {
  Ref<Transform> t(transform);
  return Make<Vector3>([t] { return t->localScale(); }, [t](const Vector3& v) { t->set_localScale(v); }, to, duration,
                       &transform);
}

Tween Tween::Scale(Transform& transform, float to, float duration) {
  return Scale(transform, Vector3{to, to, to}, duration);
}

Tween Tween::Float(float from, float to, float duration, std::function<void(float)> onValue) {
  std::function<void(const float&)> set;
  // An empty onValue leaves `set` empty too; wrapping it would give a callable that throws when
  // invoked.
  if (onValue) set = [onValue = std::move(onValue)](const float& v) { onValue(v); };
  Tween tween = Make<float>(nullptr, std::move(set), to, duration, nullptr);
  // There is no getter, so the start value goes straight into the core. The cast holds because
  // Make<float> has just created this exact type, and writing after Register is in time because
  // the system skips a core in the frame it was born.
  static_cast<detail::PropertyTween<float>&>(*tween.core_).from = from;
  return tween;
}

Tween Tween::DelayedCall(float delay, std::function<void()> callback) {
  auto core = std::make_shared<detail::PropertyTween<float>>();
  // The wait is stored as the duration, not the delay, so the callback runs as the ordinary
  // completion. DelayedCall(2, f).SetDelay(1) therefore fires at 3 seconds, and a later OnComplete
  // replaces f. Negative waits become 0.
  core->duration = delay > 0 ? delay : 0;
  core->ease = Ease::Linear;
  core->onComplete = std::move(callback);
  Register(core);
  return Tween(core);
}

Tween& Tween::SetEase(Ease ease) {
  if (core_) {
    core_->ease = ease;
    // EaseAt prefers customEase, so a leftover curve would hide the new ease.
    core_->customEase = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(EaseFunction curve) {
  if (core_) core_->customEase = std::move(curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (core_ && !core_->locked) core_->delay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (core_ && !core_->locked) {
    // Loop counts of -3, 0 and 4 are stored as -1, 1 and 4.
    core_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    core_->loopType = type;
  }
  return *this;
}

Tween& Tween::SetLink(GameObject& object) {
  if (core_) {
    core_->link = Ref<GameObject>(object);
    // The flag tells a link that has died from one that was never set; Update kills only the
    // former.
    core_->linked = true;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (core_) core_->unscaledTime = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (core_) core_->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetTarget(Object& target) {
  if (core_) {
    // A tween has one target, so this replaces the transform set by Make: KillTweensOf and the
    // liveness test then follow the new object.
    core_->target = Ref<Object>(&target);
    core_->hasTarget = true;
  }
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (core_) core_->onStart = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (core_) core_->onUpdate = std::move(callback);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (core_) core_->onStepComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (core_) core_->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
  if (core_) core_->onKill = std::move(callback);
  return *this;
}

bool Tween::Controllable(const char* what) const {
  if (!core_ || core_->killed) return false;
  if (core_->sequenced) {
    Debug::LogWarning(std::string("Tween: ") + what + " on a tween inside a sequence is ignored; control the sequence");
    return false;
  }
  return true;
}

void Tween::Kill(bool complete) {
  // Works on a paused tween as well, since `paused` is tested only in TweenSystem::Update and not
  // in Goto.
  if (Controllable("Kill")) core_->Kill(complete);
}

void Tween::Pause() {
  // Update skips a paused core before adding to `elapsed`, so Play resumes from the same point.
  if (Controllable("Pause")) core_->paused = true;
}

void Tween::Play() {
  if (Controllable("Play")) core_->paused = false;
}

float Tween::Duration(bool includeLoopsAndDelay) const {
  if (!core_) return 0;
  if (!includeLoopsAndDelay) return core_->duration;
  // A delay of 1 and three loops of 0.5 give 1 + 0.5 * 3 = 2.5 seconds.
  double full = core_->FullDuration();
  return full == std::numeric_limits<double>::infinity() ? std::numeric_limits<float>::infinity()
                                                         : static_cast<float>(full);
}

}  // namespace engine
