// UIDebugLayer: where the UI scene's debug layer goes. Registered in every build, so the scene file
// loads the same everywhere; only a development build puts anything there: on waking it builds the
// debug screen, the frame-rate display and the on-screen joystick (UIDebug, UIDebugInfo,
// UIDebugPlaying, UIDebugLevel, UIDebugExtend, JoyStick) under its own object. Release builds
// carry neither the layout nor the debug classes.
#pragma once
#include "engine/core/Component.h"

class UIDebugLayer final : public engine::Component {
 public:
  const char* TypeName() const override { return "UIDebugLayer"; }

  // True when this build has a debug layer to put here.
  static bool Available();

  void Awake() override;
};
