/*
 * Keeps a list of lights in the order they were enabled, from which main() takes the first that is
 * still active. The destructor removes the light as OnDisable does, so no dangling pointer stays
 * behind.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {
namespace {
// In the order of LightShadows: None 0, Hard 1, Soft 2.
constexpr const char* kShadowNames[] = {"None", "Hard", "Soft"};
std::vector<Light*>& Registry() {
  static std::vector<Light*> lights;
  return lights;
}
void Unregister(Light* l) {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), l), all.end());
}
}  // namespace

std::span<const char* const> EnumNames(LightShadows) { return kShadowNames; }

Light::~Light() { Unregister(this); }
void Light::OnEnable() {
  auto& all = Registry();
  // A repeated enable adds no second entry; disabling and enabling again moves the light to the
  // back.
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}
void Light::OnDisable() { Unregister(this); }

Light* Light::main() {
  for (Light* l : Registry())
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

void Light::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("color", color);
  v("intensity", intensity);
  v("shadows", shadows);
  v("shadowStrength", shadowStrength);
  v("shadowResolution", shadowResolution);
  v("shadowBias", shadowBias);
  v("shadowNormalBias", shadowNormalBias);
  v("shadowSoftness", shadowSoftness);
}

BR_REGISTER_COMPONENT(Light);

}  // namespace engine
