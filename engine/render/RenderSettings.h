// Scene-wide look: the ambient light every lit surface receives besides the directional light
// (one flat colour, or a hemisphere: a sky colour for surfaces facing up blending into a ground
// colour for those facing down), and the sky that cameras clearing with `Skybox` draw (a vertical
// gradient from the horizon colour at the bottom of the view to the top colour). A scene sets them
// with a SceneLighting component (applied when that component is enabled).
#pragma once
#include <span>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"

namespace engine {

enum class AmbientMode { Flat, Hemisphere };
std::span<const char* const> EnumNames(AmbientMode);

struct SceneLook {
  Color ambientLight{0.4f, 0.4f, 0.4f, 1.0f};  // Flat
  AmbientMode ambientMode = AmbientMode::Flat;
  Color ambientSkyColor{0.45f, 0.5f, 0.6f, 1.0f};      // Hemisphere: normals pointing up
  Color ambientGroundColor{0.3f, 0.28f, 0.25f, 1.0f};  // Hemisphere: normals pointing down
  // Without a sky, Skybox cameras clear to their background colour.
  bool sky = false;
  Color skyTopColor{0.33f, 0.6f, 0.93f, 1.0f};
  Color skyHorizonColor{0.82f, 0.92f, 1.0f, 1.0f};

  // The ambient light a surface with normal.y = `up` receives.
  Color AmbientFor(float up) const;
};

class RenderSettings {
 public:
  // The run's values (kept by the renderer, so that every run starts from the defaults).
  static SceneLook& current();
  static Color ambientLight() { return current().ambientLight; }
  static void set_ambientLight(Color c) { current().ambientLight = c; }
};

class SceneLighting final : public Component {
 public:
  SceneLook look;
  void OnEnable() override { RenderSettings::current() = look; }
  void Describe(FieldVisitor& v) override;
};

}  // namespace engine
