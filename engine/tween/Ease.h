// Easing curves for tweens: the usual named set (Robert Penner's equations), each mapping the
// fraction of a tween's duration in [0, 1] to the fraction of its change, 0 -> 0 and 1 -> 1.
// Back and Elastic overshoot on purpose; everything else stays within [0, 1].
#pragma once
#include <functional>
#include <span>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// A curve of one's own (an artist's curve, a spring); must map 0 to 0 and 1 to 1 to end exactly.
using EaseFunction = std::function<float(float)>;

// Names as written in data files ("OutQuad"), in enum order.
std::span<const char* const> EnumNames(Ease);
// False when the name is not one of EnumNames.
bool EaseFromName(std::string_view name, Ease& out);

float Evaluate(Ease ease, float t);

}  // namespace engine
