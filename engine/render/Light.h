// Light: the scene's directional light. It shines along its object's forward axis with a colour
// and an intensity. The renderer uses one light: the first enabled one.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"

namespace engine {

class Light final : public Component {
 public:
  ~Light() override;
  Color color = Color::white();
  float intensity = 1.0f;

  // The light the renderer uses, or nullptr.
  static Light* main();

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
