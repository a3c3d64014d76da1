// LookAtCamera: turns its object to the main camera's rotation, so that it faces the way the camera
// faces (labels and sprites in the level). Once when enabled, and after every frame with
// alwaysUpdate.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

class LookAtCamera final : public engine::Component {
 public:
  const char* TypeName() const override { return "LookAtCamera"; }

  bool alwaysUpdate = false;
  // Taken when the component is enabled.
  engine::Ref<engine::Camera> mainCam;

  void OnEnable() override;
  void LateUpdate() override;
  void Describe(engine::FieldVisitor& v) override;

 private:
  void Face();
};
