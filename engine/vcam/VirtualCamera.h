// VirtualCamera: a shot placed in the level. The camera takes this object's world position and
// rotation and the shot's lens.
#pragma once
#include "engine/vcam/LensSettings.h"
#include "engine/vcam/VirtualCameraBase.h"

namespace engine {

class VirtualCamera final : public VirtualCameraBase {
 public:
  const char* TypeName() const override { return "VirtualCamera"; }
  LensSettings lens;

  CameraState State() const override;
  void Describe(FieldVisitor& v) override;
};

}  // namespace engine
