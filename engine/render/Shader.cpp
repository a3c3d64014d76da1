/*
 * Looks shaders up by name in a fixed, shared set and stores the global values that programs read.
 * Texture, float and colour values pass through one accessor, so a value set while a runtime is
 * current lives in that renderer and is not seen through the fallback store. DescribeShader turns
 * a shader into an index for the field visitor and turns a changed index back into a shared shader
 * through Find.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <set>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// DescribeShader builds its choices from this order, and a name listed here also needs an entry in
// Library(), or choosing it gives a null shader.
constexpr std::array<const char*, 4> kNames = {"Standard", "Unlit", "Normals", "WaterEdge"};

// Built on the first call and kept for the whole process, so repeated lookups of one name return
// the same object.
const std::vector<std::shared_ptr<Shader>>& Library() {
  static const std::vector<std::shared_ptr<Shader>> shaders = {
      std::make_shared<Shader>("Standard", std::vector<std::string>{"Opaque", "Transparent"}),
      std::make_shared<Shader>("Unlit", std::vector<std::string>{"Opaque", "Transparent"}),
      std::make_shared<Shader>("Normals", std::vector<std::string>{"Opaque"}),
      std::make_shared<Shader>("WaterEdge", std::vector<std::string>{"Transparent"}),
  };
  return shaders;
}

// Without a running game (tools) the values still have somewhere to live.
ShaderGlobals& Globals() {
  if (Runtime::TryCurrent()) return Runtime::Get<Renderer>().globals();
  static ShaderGlobals fallback;
  return fallback;
}

}  // namespace

bool Shader::HasRenderType(const std::string& type) const {
  return std::find(renderTypes_.begin(), renderTypes_.end(), type) != renderTypes_.end();
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  for (const auto& s : Library())
    if (s->name() == name) return s;
  static std::mutex mutex;
  static std::set<std::string> reported;
  // Guards only the set of reported names; the library doesn't change once built, so the search
  // above needs no lock.
  std::lock_guard lock(mutex);
  if (reported.insert(name).second) Debug::LogWarning("Shader '" + name + "' not found");
  return nullptr;
}

bool Shader::Exists(const std::string& name) {
  return std::any_of(Library().begin(), Library().end(), [&](const auto& s) { return s->name() == name; });
}

void Shader::SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  // Null removes the entry, so a later GetGlobalTexture returns null just as for a name never set.
  if (texture)
    Globals().textures[name] = std::move(texture);
  else
    Globals().textures.erase(name);
}
std::shared_ptr<Texture> Shader::GetGlobalTexture(const std::string& name) { return Globals().texture(name); }
void Shader::SetGlobalFloat(const std::string& name, float value) { Globals().floats[name] = value; }
float Shader::GetGlobalFloat(const std::string& name, float fallback) {
  auto& f = Globals().floats;
  auto it = f.find(name);
  return it == f.end() ? fallback : it->second;
}
void Shader::SetGlobalColor(const std::string& name, Color value) { Globals().colors[name] = value; }
Color Shader::GetGlobalColor(const std::string& name, Color fallback) {
  auto& c = Globals().colors;
  auto it = c.find(name);
  return it == c.end() ? fallback : it->second;
}

std::span<const char* const> Shader::Names() { return kNames; }

void DescribeShader(FieldVisitor& v, const char* name, std::shared_ptr<Shader>& shader) {
  static const std::vector<const char*> names = [] {
    std::vector<const char*> n{"None"};
    n.insert(n.end(), kNames.begin(), kNames.end());
    return n;
  }();
  int index = 0;
  if (shader)
    for (size_t i = 1; i < names.size(); ++i)
      if (shader->name() == names[i]) index = static_cast<int>(i);
  // With "None" at 0, "Normals" is 3; reading "Unlit" gives 2 and triggers Find. A shader outside
  // the list also starts at 0, and the comparison keeps it when the index stays 0.
  const int before = index;
  v.EnumField(name, index, names);
  if (!v.reading() || index == before) return;
  shader = index > 0 ? Shader::Find(names[static_cast<size_t>(index)]) : nullptr;
}

}  // namespace engine
