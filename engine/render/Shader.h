// Shader: a named program of the renderer, and the global shader values (textures, floats, colours)
// every program can read by name, such as "_CameraNormalsTexture".
//
// Programs by name:
//   "Standard"   lit colour (x texture), the default when a material names none
//   "Unlit"      colour (x texture), no lighting
//   "Normals"    view-space normals as colour (n * 0.5 + 0.5) plus depth; replaces opaque objects
//                in a normals pass (its only "RenderType" is "Opaque")
//   "WaterEdge"  lit, transparent water colour with foam where it meets the scene, read from the
//                global "_CameraNormalsTexture" (normals and its depth buffer); material values
//                "_FoamColor", "_FoamMaxDistance", "_FoamMinDistance"
#pragma once
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace engine {

class FieldVisitor;
class Texture;

class Shader {
 public:
  const std::string& name() const { return name_; }
  // The values of the "RenderType" tag this shader has passes for. Replacement rendering draws an
  // object only when its material's render type is among them.
  const std::vector<std::string>& renderTypes() const { return renderTypes_; }
  bool HasRenderType(const std::string& type) const;

  // The shared shader of that name; nullptr (logged once per name) when there is none.
  static std::shared_ptr<Shader> Find(const std::string& name);
  static bool Exists(const std::string& name);
  static std::span<const char* const> Names();

  static void SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> texture);
  static std::shared_ptr<Texture> GetGlobalTexture(const std::string& name);
  static void SetGlobalFloat(const std::string& name, float value);
  static float GetGlobalFloat(const std::string& name, float fallback = 0.0f);
  static void SetGlobalColor(const std::string& name, Color value);
  static Color GetGlobalColor(const std::string& name, Color fallback = Color::clear());

  Shader(std::string name, std::vector<std::string> renderTypes)
      : name_(std::move(name)), renderTypes_(std::move(renderTypes)) {}

 private:
  std::string name_;
  std::vector<std::string> renderTypes_;
};

// Global shader values of one run (held by the Renderer).
struct ShaderGlobals {
  std::map<std::string, std::shared_ptr<Texture>> textures;
  std::map<std::string, float> floats;
  std::map<std::string, Color> colors;
  std::shared_ptr<Texture> texture(const std::string& name) const {
    auto it = textures.find(name);
    return it == textures.end() ? nullptr : it->second;
  }
};

// A shader field in a scene file: the shader's name, or "None".
void DescribeShader(FieldVisitor& v, const char* name, std::shared_ptr<Shader>& shader);

}  // namespace engine
