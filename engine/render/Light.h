// Light: the scene's directional light. It shines along its object's forward axis with a colour
// and an intensity, and may cast shadows: a shadow map fitted around the objects that cast or
// receive them, read hard (one filtered tap: a 2x2 texel blend) or soft (two filtered taps half
// `shadowSoftness` texels either side of the point, on a diagonal that alternates from pixel to
// pixel: over two neighbours a 3x3 texel footprint at 1). The renderer uses one light: the first
// enabled one.
#pragma once
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };
std::span<const char* const> EnumNames(LightShadows);

class Light final : public Component {
 public:
  ~Light() override;
  Color color = Color::white();
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1.0f;     // 0: no darkening .. 1: the light's part gone
  int shadowResolution = 2048;     // texels along each side of the map
  float shadowBias = 0.02f;        // world units towards the light
  float shadowNormalBias = 0.03f;  // world units along the surface normal
  float shadowSoftness = 1.0f;     // Soft: texels between the two taps

  // The light the renderer uses, or nullptr.
  static Light* main();

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
