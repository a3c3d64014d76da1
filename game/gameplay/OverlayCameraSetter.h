// OverlayCameraSetter: makes the camera on its object an overlay of the main camera — drawn over the
// main camera's image, in its viewport — before the first frame.
#pragma once
#include "engine/core/Component.h"

class OverlayCameraSetter final : public engine::Component {
 public:
  const char* TypeName() const override { return "OverlayCameraSetter"; }

  void Start() override;
};
