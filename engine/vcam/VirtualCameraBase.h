// VirtualCameraBase: a shot the CameraBrain can follow. Of the enabled shots on active objects the
// brain follows the one with the highest priority; among equals, the one enabled most recently.
// Shots under a BlendListCamera belong to it and are never followed on their own.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/vcam/CameraState.h"

namespace engine {

class VirtualCameraBase : public Component {
 public:
  int priority = 10;

  // Where this shot puts the camera now.
  virtual CameraState State() const = 0;
  // The brain made this shot live (blend lists start over).
  virtual void OnBecameLive() {}
  // The brain advances its live shot once a frame.
  virtual void UpdateShot(float deltaTime) { (void)deltaTime; }

  // Counts as enabled last among its priority, as if just enabled.
  void Prioritize();
  uint64_t activationOrder() const { return activationOrder_; }
  // Owned by a blend list above it in the hierarchy.
  bool IsManaged() const;

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t activationOrder_ = 0;
};

}  // namespace engine
