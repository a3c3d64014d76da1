// How one shot turns into the next: a curve and a time. Cut (or a time of 0) switches at once.
#pragma once
#include <span>

#include "engine/core/Fields.h"

namespace engine {

enum class CameraBlendStyle { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear };
std::span<const char* const> EnumNames(CameraBlendStyle);

struct CameraBlendDefinition {
  CameraBlendStyle style = CameraBlendStyle::EaseInOut;
  float time = 2.0f;  // seconds

  bool isCut() const { return style == CameraBlendStyle::Cut || time <= 0; }
  // Weight of the incoming shot after `elapsed` seconds, in [0, 1].
  float Weight(float elapsed) const;

  void Describe(FieldVisitor& v) {
    v("style", style);
    v("time", time);
  }
};

}  // namespace engine
