// CameraBrain: sits on the main camera and drives it from the virtual cameras. After every frame's
// LateUpdate of the components before it, it picks the live shot (highest priority, then most
// recently enabled), and when that changes it blends from wherever the camera is to the new shot
// over the default blend: pose along straight lines and the shortest arc, lens numbers straight.
// The camera's projection mode is left alone unless the shot's lens overrides it, so a projection
// transition made by game code is not undone. With no shot enabled the camera stays where it is.
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/vcam/CameraBlend.h"
#include "engine/vcam/CameraState.h"
#include "engine/vcam/VirtualCameraBase.h"

namespace engine {

class Camera;

class CameraBrain final : public Component {
 public:
  const char* TypeName() const override { return "CameraBrain"; }
  CameraBlendDefinition defaultBlend;  // EaseInOut, 2 s
  bool ignoreTimeScale = false;

  // The live shot changed: (incoming, outgoing); either may be null.
  using ActivatedHandler = std::function<void(VirtualCameraBase* incoming, VirtualCameraBase* outgoing)>;
  int AddCameraActivatedListener(ActivatedHandler handler);
  void RemoveCameraActivatedListener(int id);

  VirtualCameraBase* ActiveVirtualCamera() const { return live_.get(); }
  bool IsBlending() const { return blending_; }
  // Weight of the incoming shot in the current blend (1 when not blending).
  float blendWeight() const { return blending_ ? blend_.Weight(blendElapsed_) : 1.0f; }
  // What was applied to the camera last.
  const CameraState& currentState() const { return state_; }

  void LateUpdate() override;
  void Describe(FieldVisitor& v) override;

 private:
  void ApplyToCamera(const CameraState& s);
  CameraState CurrentCameraState() const;

  Ref<VirtualCameraBase> live_;
  bool hadLive_ = false;
  bool blending_ = false;
  CameraBlendDefinition blend_;
  float blendElapsed_ = 0;
  CameraState from_;
  CameraState state_;
  std::vector<std::pair<int, ActivatedHandler>> listeners_;
  int nextListener_ = 0;
};

}  // namespace engine
