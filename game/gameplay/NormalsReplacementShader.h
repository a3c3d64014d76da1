// NormalsReplacementShader: on a camera's object, renders the scene's surface normals (and depth)
// into a texture of the camera's pixel size that every shader can read as "_CameraNormalsTexture"
// (the water edges' foam). A child camera with the same settings draws first, every object
// replaced by `normalsShader` by its "RenderType".
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class RenderTexture;
class Shader;
}  // namespace engine

class NormalsReplacementShader final : public engine::Component {
 public:
  static constexpr const char* kGlobalTextureName = "_CameraNormalsTexture";

  const char* TypeName() const override { return "NormalsReplacementShader"; }

  // Set in the level; the engine's "Normals" program when left empty.
  std::shared_ptr<engine::Shader> normalsShader;
  // Made before the first frame; the texture is not resized with the screen.
  std::shared_ptr<engine::RenderTexture> renderTexture;
  engine::Ref<engine::Camera> camera;

  void Start() override;
  void Describe(engine::FieldVisitor& v) override;
};
