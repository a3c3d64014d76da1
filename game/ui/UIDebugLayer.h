// UIDebugLayer: where the UI scene's debug layer goes. Registered in every build, so the scene file
// loads the same everywhere; only a development build puts anything there: on waking it builds the
// prefab assets/prefabs/DebugLayer.yaml (the debug screen, the frame-rate display and the on-screen
// joystick: UIDebug, UIDebugInfo, UIDebugPlaying, UIDebugLevel, UIDebugExtend, JoyStick) under its
// own object. Release builds carry none of the debug classes and never read the prefab.
#pragma once
#include "engine/core/Component.h"

class UIDebugLayer final : public engine::Component {
 public:
  const char* TypeName() const override { return "UIDebugLayer"; }

  // The prefab a development build builds here.
  static constexpr const char* kPrefab = "DebugLayer";

  // True when this build has a debug layer to put here.
  static bool Available();

  void Awake() override;
};
