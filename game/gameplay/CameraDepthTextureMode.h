// CameraDepthTextureMode: asks the camera on its object for extra textures (depth 1, depth and
// normals 2, motion vectors 4, combined as flags) when the object is created.
#pragma once
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

class CameraDepthTextureMode final : public engine::Component {
 public:
  const char* TypeName() const override { return "CameraDepthTextureMode"; }

  engine::DepthTextureMode depthTextureMode = engine::DepthTextureMode::None;

  void Awake() override { Apply(); }
  // Call after changing depthTextureMode so that the camera follows.
  void Apply();
  void Describe(engine::FieldVisitor& v) override;
};
