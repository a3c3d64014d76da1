/*
 * Keeps the list of enabled outlines and their saved colour and width. Enabling appends an outline
 * once; disabling and destruction both remove it, so the list never points at a destroyed one.
 */
#include "engine/render/Outline.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {
namespace {
std::vector<Outline*>& Registry() {
  static std::vector<Outline*> outlines;
  return outlines;
}
void Unregister(Outline* o) {
  auto& all = Registry();
  // The rest keep their enabling order; an outline already removed changes nothing.
  all.erase(std::remove(all.begin(), all.end(), o), all.end());
}
}  // namespace

Outline::~Outline() { Unregister(this); }
void Outline::OnEnable() {
  auto& all = Registry();
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}
void Outline::OnDisable() { Unregister(this); }
const std::vector<Outline*>& Outline::All() { return Registry(); }

void Outline::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("outlineColor", outlineColor);
  v("outlineWidth", outlineWidth);
}

BR_REGISTER_COMPONENT(Outline);

}  // namespace engine
