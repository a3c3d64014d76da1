// Outline: a coloured rim around the object's MeshRenderer, drawn as an inverted hull (the mesh's
// back faces pushed outwards along smoothed normals by a width in screen pixels, so that the rim
// is as thick near and far).
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"

namespace engine {

class Outline final : public Component {
 public:
  ~Outline() override;
  Color outlineColor = Color::white();
  float outlineWidth = 4.0f;  // pixels

  static const std::vector<Outline*>& All();  // enabled, in enabling order

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
