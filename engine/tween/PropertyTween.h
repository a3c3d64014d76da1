// A tween of one value read and written through a getter and a setter: the engine of every
// transform tween and of Tween::To. The start value is read when the tween begins (after its
// delay, or when its parent sequence reaches it), not when it is made.
#pragma once
#include <functional>

#include "engine/math/Geometry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

// Unclamped, so that overshooting eases (Back, Elastic) overshoot; exact at both ends.
inline float Interpolate(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
inline Vector2 Interpolate(Vector2 a, Vector2 b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
inline Vector3 Interpolate(Vector3 a, Vector3 b, float t) { return t == 1.0f ? b : Vector3::LerpUnclamped(a, b, t); }
inline Vector4 Interpolate(Vector4 a, Vector4 b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
inline Color Interpolate(Color a, Color b, float t) {
  return t == 1.0f ? b
                   : Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Rotations take the shortest way round (the quaternion slerp picks the nearer hemisphere).
inline Quaternion Interpolate(Quaternion a, Quaternion b, float t) {
  return t == 1.0f ? b : (t == 0.0f ? a : Quaternion::SlerpUnclamped(a, b, t));
}

template <class T>
class PropertyTween final : public TweenCore {
 public:
  std::function<T()> getter;  // empty: `from` was given
  std::function<void(const T&)> setter;
  T from{};
  T to{};

 protected:
  void Begin() override {
    if (getter) from = getter();
  }
  void Render(double inLoop, int loopIndex) override {
    if (!setter || !TargetAlive()) return;
    float f = duration > 0 ? static_cast<float>(inLoop / duration) : 1.0f;
    if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) f = 1.0f - f;
    setter(Interpolate(from, to, EaseAt(f)));
  }
};

}  // namespace engine::detail
