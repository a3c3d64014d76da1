// The shortcut names game code knows from the usual tweening library, as free functions on the
// object they animate: DOMove(transform, to, seconds) is Tween::Move(transform, to, seconds).
#pragma once
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

inline Tween DOMove(Transform& t, Vector3 to, float duration) { return Tween::Move(t, to, duration); }
inline Tween DOLocalMove(Transform& t, Vector3 to, float duration) { return Tween::LocalMove(t, to, duration); }
inline Tween DORotate(Transform& t, Vector3 toEuler, float duration) { return Tween::Rotate(t, toEuler, duration); }
inline Tween DORotateQuaternion(Transform& t, Quaternion to, float duration) { return Tween::Rotate(t, to, duration); }
inline Tween DOLocalRotate(Transform& t, Vector3 toEuler, float duration) {
  return Tween::LocalRotate(t, toEuler, duration);
}
inline Tween DOScale(Transform& t, Vector3 to, float duration) { return Tween::Scale(t, to, duration); }
inline Tween DOScale(Transform& t, float to, float duration) { return Tween::Scale(t, to, duration); }
// Kills the standalone tweens writing to `target` (a transform, or what SetTarget named).
inline int DOKill(const Object& target, bool complete = false) {
  TweenSystem* s = Runtime::TryGet<TweenSystem>();
  return s ? s->KillTweensOf(target, complete) : 0;
}

}  // namespace engine
