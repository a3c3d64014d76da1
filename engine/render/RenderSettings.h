// Scene-wide lighting: the ambient colour every lit surface receives besides the directional
// light. A scene sets it with a SceneLighting component (applied when that component is enabled).
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Geometry.h"

namespace engine {

class RenderSettings {
 public:
  static Color ambientLight();
  static void set_ambientLight(Color c);
};

class SceneLighting final : public Component {
 public:
  Color ambientLight{0.4f, 0.4f, 0.4f, 1.0f};
  void OnEnable() override { RenderSettings::set_ambientLight(ambientLight); }
  void Describe(FieldVisitor& v) override;
};

}  // namespace engine
