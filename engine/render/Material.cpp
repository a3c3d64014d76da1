/*
 * Stores a material's named values and passes them through a FieldVisitor, which either reads or
 * writes them. The accessors route "_Color" and "_MainTex" to the fixed fields and other names to
 * the maps. Describe visits the float and colour maps but not the texture map, and
 * DescribeMaterial wraps it for a shared pointer.
 */
#include "engine/render/Material.h"

#include <array>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr std::array<const char*, 2> kRenderModeNames = {"Opaque", "Transparent"};

template <class T>
struct NamedValue {
  std::string name;
  T value{};
  void Describe(FieldVisitor& v) {
    v("name", name);
    v("value", value);
  }
};

// Visits the map as a list of name and value entries, filled from the map first. When reading, the
// map is rebuilt from the list, so names no longer in it are dropped and the last of two equal
// names wins.
template <class T>
void DescribeMap(FieldVisitor& v, const char* field, std::map<std::string, T>& map) {
  std::vector<NamedValue<T>> list;
  for (auto& [k, value] : map) list.push_back({k, value});
  v(field, list);
  if (!v.reading()) return;
  map.clear();
  for (auto& e : list) map[e.name] = e.value;
}

}  // namespace

std::span<const char* const> EnumNames(RenderMode) { return kRenderModeNames; }

// A renderQueue of 0 or more is used as it stands; a negative one follows the mode, so -1 on a
// transparent material gives 3000.
int Material::effectiveRenderQueue() const {
  if (renderQueue >= 0) return renderQueue;
  return renderMode == RenderMode::Transparent ? 3000 : 2000;
}

std::string Material::renderType() const { return transparent() ? "Transparent" : "Opaque"; }

std::string Material::shaderName() const {
  if (!shader.empty()) return shader;
  return lit ? "Standard" : "Unlit";
}

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

// "_Color" never enters the map, so GetColor and the "color" field agree on one value.
void Material::SetColor(const std::string& name, Color value) {
  if (name == "_Color")
    color = value;
  else
    colors_[name] = value;
}

Color Material::GetColor(const std::string& name, Color fallback) const {
  if (name == "_Color") return color;
  auto it = colors_.find(name);
  return it == colors_.end() ? fallback : it->second;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  if (name == "_MainTex")
    mainTexture = std::move(texture);
  else
    textures_[name] = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
  if (name == "_MainTex") return mainTexture;
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

void Material::Describe(FieldVisitor& v) {
  v("name", name);
  v("color", color);
  v("lit", lit);
  v("renderMode", renderMode);
  {
    // "Default" (empty) picks Standard or Unlit by `lit`; an unknown name fails the scene load.
    static const std::vector<const char*> names = [] {
      std::vector<const char*> n{"Default"};
      for (const char* s : Shader::Names()) n.push_back(s);
      return n;
    }();
    // Index 0 is "Default", so the search starts at 1 and an empty shader stays at 0.
    int index = 0;
    for (size_t i = 1; i < names.size(); ++i)
      if (shader == names[i]) index = static_cast<int>(i);
    v.EnumField("shader", index, names);
    if (v.reading()) shader = index > 0 ? names[static_cast<size_t>(index)] : "";
  }
  // Null and textures other than Texture2D count as having an empty path.
  auto* tex2d = dynamic_cast<Texture2D*>(mainTexture.get());
  const std::string currentPath = tex2d ? tex2d->resourcePath : std::string();
  std::string texturePath = currentPath;
  v("mainTexture", texturePath);
  // An unchanged path keeps the current texture without loading it again; this also keeps a
  // texture of another kind when the path stays empty.
  if (v.reading() && texturePath != currentPath) {
    if (texturePath.empty()) {
      mainTexture.reset();
    } else {
      // A missing picture is reported and drawn as plain colour rather than failing the level.
      std::string error;
      mainTexture = Texture2D::Load(texturePath, &error);
      if (!mainTexture) Debug::LogError("Material '" + name + "': texture '" + texturePath + "': " + error);
    }
  }
  v("mainTextureScale", mainTextureScale);
  v("mainTextureOffset", mainTextureOffset);
  v("renderQueue", renderQueue);
  DescribeMap(v, "floats", floats_);
  DescribeMap(v, "colors", colors_);
}

void DescribeMaterial(FieldVisitor& v, const char* name, std::shared_ptr<Material>& material) {
  if (v.reading()) {
    // Reading fills a copy that replaces the pointer only after EndStruct. Other holders of the
    // old material see no change, and if BeginStruct returns false the pointer stays as it was.
    auto fresh = std::make_shared<Material>(material ? *material : Material());
    if (v.BeginStruct(name)) {
      fresh->Describe(v);
      v.EndStruct();
      material = std::move(fresh);
    }
    return;
  }
  // A null material is written with default values, and the pointer stays null.
  Material empty;
  Material& source = material ? *material : empty;
  if (v.BeginStruct(name)) {
    source.Describe(v);
    v.EndStruct();
  }
}

}  // namespace engine
