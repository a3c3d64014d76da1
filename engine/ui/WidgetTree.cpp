/*
 * Flattens the live canvases into a list of graphics, each with its frame and group settings, and
 * a list of selectables. Collect starts Visit at each root canvas, and Visit passes frame, alpha
 * and blocking down by value, so changes reach descendants but not siblings.
 */
#include "engine/ui/WidgetTree.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

void Visit(const GameObject& go, const UiFrame& frame, float alpha, bool blocks, WidgetTree& out) {
  if (!go.activeSelf() || go.IsDestroyPending()) return;
  // Groups are read in a pass of their own, so a CanvasGroup also affects graphics that come
  // before it on the same object.
  for (auto& c : go.components()) {
    if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && group->enabled() && !group->IsDestroyPending()) {
      if (group->ignoreParentGroups) {
        // Replaces what was inherited: under a 0.5 parent, a 0.5 group gives 0.5 here but 0.25 in
        // the branch below.
        alpha = group->alpha;
        blocks = group->blocksRaycasts;
      } else {
        alpha *= group->alpha;
        blocks = blocks && group->blocksRaycasts;
      }
    }
  }
  for (auto& c : go.components()) {
    if (!c->enabled() || c->IsDestroyPending()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) out.graphics.push_back({g, frame, alpha, blocks});
    if (auto* s = dynamic_cast<Selectable*>(c.get())) out.selectables.push_back(s);
  }
  // Children come after the object's own graphics, so they lie on top of it.
  for (auto& child : go.children()) {
    Vector3 s = child->transform().localScale();
    Visit(*child, frame.Child(child->GetComponent<RectTransform>(), {s.x, s.y}), alpha, blocks, out);
  }
}

}  // namespace

WidgetTree WidgetTree::Collect() {
  WidgetTree tree;
  for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder())
    Visit(canvas->gameObject(), UiFrame::ForCanvas(*canvas), 1.0f, true, tree);
  return tree;
}

}  // namespace engine
