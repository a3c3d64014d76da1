// Tween: a handle to a value animated over time (a transform's position, rotation or scale, or any
// value through a getter and a setter). Handles are cheap to copy; an empty or finished handle is
// safe to use (its calls do nothing). Settings chain:
//   Tween::Move(transform, target, 0.5f).SetEase(Ease::OutBack).SetLink(gameObject()).OnComplete(done);
// A tween starts counting with the frame after the one that made it, reads its start value when it
// begins (after its delay), lands exactly on its end value, and is killed when it completes (unless
// SetAutoKill(false)). Tweens that are put into a Sequence are played by the sequence instead.
#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class GameObject;
class Object;
class Sequence;
class Transform;

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  // --- Making tweens. Rotations take the shortest way to the target orientation.
  static Tween Move(Transform& transform, Vector3 to, float duration);
  static Tween LocalMove(Transform& transform, Vector3 to, float duration);
  static Tween Rotate(Transform& transform, Vector3 toEulerDegrees, float duration);
  static Tween Rotate(Transform& transform, Quaternion to, float duration);
  static Tween LocalRotate(Transform& transform, Vector3 toEulerDegrees, float duration);
  static Tween LocalRotate(Transform& transform, Quaternion to, float duration);
  static Tween Scale(Transform& transform, Vector3 to, float duration);  // local scale
  static Tween Scale(Transform& transform, float to, float duration);    // uniform
  // Any value: float, Vector2/3/4, Color or Quaternion. The getter gives the start value.
  template <class T>
  static Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                  T to, float duration);
  // A value that exists only for its callback (a counter on a label).
  static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
  // Calls `callback` after `delay` seconds.
  static Tween DelayedCall(float delay, std::function<void()> callback);

  // --- Settings (chainable).
  Tween& SetEase(Ease ease);
  Tween& SetEase(EaseFunction curve);
  Tween& SetDelay(float seconds);
  // loops -1: forever. Yoyo plays every second loop backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Killed as soon as the object is destroyed.
  Tween& SetLink(GameObject& object);
  // true: unscaled time (keeps playing while the game is paused by a time scale of 0).
  Tween& SetUpdate(bool ignoreTimeScale);
  Tween& SetAutoKill(bool autoKill);
  // What KillTweensOf(target) finds; transform tweens target their transform already.
  Tween& SetTarget(Object& target);
  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  // --- Control. Nested tweens are controlled through their sequence; these calls then warn.
  // Stops for good; with complete it first jumps to the end (OnComplete runs).
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  bool IsActive() const { return core_ && !core_->killed; }
  bool IsPlaying() const { return IsActive() && !core_->paused && !core_->complete; }
  bool IsComplete() const { return core_ && core_->complete; }
  // Seconds played, delay included (standalone tweens).
  float Elapsed() const { return core_ ? static_cast<float>(core_->elapsed) : 0.0f; }
  // One loop, or every loop and the delay (infinity when endless).
  float Duration(bool includeLoopsAndDelay = true) const;
  explicit operator bool() const { return IsActive(); }

  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

 protected:
  bool Controllable(const char* what) const;
  std::shared_ptr<detail::TweenCore> core_;

 private:
  template <class T>
  static Tween Make(std::function<T()> getter, std::function<void(const T&)> setter, T to, float duration,
                    Object* target);
  static void Register(const std::shared_ptr<detail::TweenCore>& core);
};

template <class T>
Tween Tween::Make(std::function<T()> getter, std::function<void(const T&)> setter, T to, float duration,
                  Object* target) {
  auto core = std::make_shared<detail::PropertyTween<T>>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->to = to;
  core->duration = duration > 0 ? duration : 0;
  if (target) {
    core->target = Ref<Object>(target);
    core->hasTarget = true;
  }
  Register(core);
  return Tween(core);
}

template <class T>
Tween Tween::To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                T to, float duration) {
  std::function<void(const T&)> set;
  if (setter) set = [setter = std::move(setter)](const T& v) { setter(v); };
  return Make<T>(std::move(getter), std::move(set), to, duration, nullptr);
}

}  // namespace engine
