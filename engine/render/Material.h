// Material: how a mesh is coloured. A colour with alpha, lit or unlit, opaque or transparent
// (blended, drawn back to front after the opaque objects), an optional main texture, a shader name
// for the special programs (see Shader.h) and named float/colour/texture values those programs read.
//
// Materials are shared through std::shared_ptr: renderers and Graphics::DrawMesh read the state at
// the moment the frame is drawn. A private copy is an ordinary copy (Material::Instantiate).
#pragma once
#include <map>
#include <memory>
#include <span>
#include <string>

#include "engine/math/Geometry.h"

namespace engine {

class FieldVisitor;
class Texture;

enum class RenderMode { Opaque, Transparent };
std::span<const char* const> EnumNames(RenderMode);

class Material {
 public:
  Material() = default;
  explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  static std::shared_ptr<Material> Instantiate(const Material& source) { return std::make_shared<Material>(source); }

  std::string name;
  Color color = Color::white();
  bool lit = true;
  RenderMode renderMode = RenderMode::Opaque;
  std::string shader;  // empty: "Standard" when lit, "Unlit" otherwise
  std::shared_ptr<Texture> mainTexture;
  Vector2 mainTextureScale = Vector2::one();
  Vector2 mainTextureOffset;
  // Draw order; -1 takes 2000 for opaque and 3000 for transparent. Queues above 2500 blend.
  int renderQueue = -1;

  bool transparent() const { return effectiveRenderQueue() > 2500; }
  int effectiveRenderQueue() const;
  // The "RenderType" tag replacement passes select by: "Opaque" or "Transparent".
  std::string renderType() const;
  // The program that draws it (see Shader.h).
  std::string shaderName() const;

  // Named values for the shader. "_Color" is `color` and "_MainTex" is `mainTexture`.
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  bool HasFloat(const std::string& name) const { return floats_.count(name) > 0; }
  void SetColor(const std::string& name, Color value);
  Color GetColor(const std::string& name, Color fallback = Color::white()) const;
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;

  // Scene-file fields: name, color, lit, renderMode, shader, mainTexture (a resource path),
  // mainTextureScale, mainTextureOffset, renderQueue, floats and colors (lists of {name, value}).
  void Describe(FieldVisitor& v);

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
};

// A material field in a scene file, written inline as a nested record. Reading makes a new
// material, so every object read from a file owns its own.
void DescribeMaterial(FieldVisitor& v, const char* name, std::shared_ptr<Material>& material);

}  // namespace engine
