// WaterBob: lets a floating object bob up and down around the height it was created at, each
// object with its own random phase so that neighbours move out of step.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class WaterBob final : public engine::Component {
 public:
  const char* TypeName() const override { return "WaterBob"; }

  float height = 0.1f;  // amplitude, world units
  float period = 1.0f;  // angular speed, radians per second
  // Taken when the object is created.
  engine::Vector3 initialPosition;
  float offset = 0.0f;  // phase in seconds, in [-1, 1]

  void Awake() override;
  void Update() override;
  void Describe(engine::FieldVisitor& v) override;
};
