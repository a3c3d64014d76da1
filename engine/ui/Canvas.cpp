/*
 * Keeps a process-wide list of enabled canvases and computes the scale between canvas units and
 * screen pixels. OnEnable and OnDisable maintain the list; RootCanvasesInDrawOrder filters it into
 * a new vector and sorts that, so list order breaks ties. ScaleFactor and size both work from
 * ViewportPixels, which applies one shared normalised viewport to the current screen size, so
 * SetViewport affects all canvases at once.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Process-wide on purpose: registering must not create systems (a canvas may wake inside a system
// phase while a scene loads). Refs read empty once a runtime has freed its objects.
std::vector<Ref<Canvas>>& Registered() {
  static std::vector<Ref<Canvas>> list;
  return list;
}
}  // namespace

BR_REGISTER_COMPONENT(Canvas);

std::span<const char* const> EnumNames(Canvas::ScaleMode) {
  static const char* const names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
  return names;
}

void Canvas::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("uiScaleMode", uiScaleMode);
  v("referenceResolution", referenceResolution);
  v("matchWidthOrHeight", matchWidthOrHeight);
  v("scaleFactor", scaleFactor);
  v("sortingOrder", sortingOrder);
  v("clickSound", clickSound);
}

void Canvas::OnEnable() {
  auto& list = Registered();
  // Removing an existing entry first keeps one per canvas and moves a re-enabled canvas to the
  // end, where it draws above others of equal sortingOrder. Dead Refs are swept out in the same
  // pass.
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; }),
             list.end());
  list.emplace_back(this);
}

void Canvas::OnDisable() {
  auto& list = Registered();
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; }),
             list.end());
}

namespace {
Rect& ViewportStore() {
  static Rect viewport{0, 0, 1, 1};
  return viewport;
}
}  // namespace

Rect Canvas::viewport() { return ViewportStore(); }
void Canvas::SetViewport(const Rect& normalised) { ViewportStore() = normalised; }
Rect Canvas::ViewportPixels() {
  const Rect v = ViewportStore();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return {v.x * w, v.y * h, v.width * w, v.height * h};
}

float Canvas::ScaleFactor() const {
  // A scaleFactor of zero or less counts as 1, which keeps size() from dividing by zero in this
  // mode.
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  float refW = referenceResolution.x > 0 ? referenceResolution.x : 1.0f;
  float refH = referenceResolution.y > 0 ? referenceResolution.y : 1.0f;
  const Rect px = ViewportPixels();
  // For the reference 1080x1920, a 2160x960 viewport gives logs of 1 and -1; a match of 0.5 blends
  // them to 0, a factor of 1, where averaging the plain ratios 2 and 0.5 would give 1.25. The
  // floor of one pixel keeps the logarithm finite when the screen has no size.
  float logW = std::log2(std::max(px.width, 1.0f) / refW);
  float logH = std::log2(std::max(px.height, 1.0f) / refH);
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logW + (logH - logW) * match);
}

Vector2 Canvas::size() const {
  float s = ScaleFactor();
  const Rect px = ViewportPixels();
  return {px.width / s, px.height / s};
}

bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject().parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
  std::vector<Canvas*> out;
  auto& list = Registered();
  // Dead Refs must go first, because the loop below dereferences r.get() without a test.
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Canvas>& r) { return !r; }), list.end());
  for (auto& r : list) {
    Canvas* c = r.get();
    if (c->isActiveAndEnabled() && !c->IsDestroyPending() && c->isRootCanvas()) out.push_back(c);
  }
  // The list is in enabling order already; keep it among equal sorting orders.
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

}  // namespace engine
