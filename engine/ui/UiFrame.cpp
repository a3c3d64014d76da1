/*
 * Lays out widget rectangles from the root canvas downwards and converts points between a widget's
 * own units and screen pixels. ForCanvas gives the starting frame, Child derives the next frame
 * from its parent's, and ComputeUiFrame chains the two for a single object. The screen conversions
 * read the canvas viewport at call time, so a frame's pixel position follows the viewport.
 */
#include "engine/ui/UiFrame.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UiFrame UiFrame::Child(const RectTransform* rect, Vector2 localScale) const {
  UiFrame f = *this;
  f.scale = {scale.x * localScale.x, scale.y * localScale.y};
  if (!rect) {
    // No layout of its own: the object covers its parent, and its children lay out against that.
    f.local = local;
    return f;
  }
  // Anchors are fractions of the parent rectangle. With an 800x600 parent at (0, 0), both anchors
  // and the pivot at 0.5, anchoredPosition (10, 0) and sizeDelta (100, 40), the span is 0, the
  // size 100x40, the pivot lands at (410, 300) and local becomes {-50, -20, 100, 40}.
  Vector2 lo{local.x + local.width * rect->anchorMin.x, local.y + local.height * rect->anchorMin.y};
  Vector2 hi{local.x + local.width * rect->anchorMax.x, local.y + local.height * rect->anchorMax.y};
  Vector2 span = hi - lo;
  Vector2 size = span + rect->sizeDelta;
  Vector2 pivotInParent{lo.x + span.x * rect->pivot.x + rect->anchoredPosition.x,
                        lo.y + span.y * rect->pivot.y + rect->anchoredPosition.y};
  // Uses the parent's scale, not f.scale: an object's own localScale resizes it around its pivot
  // and must not move the pivot.
  f.origin = {origin.x + scale.x * pivotInParent.x, origin.y + scale.y * pivotInParent.y};
  f.local = {-rect->pivot.x * size.x, -rect->pivot.y * size.y, size.x, size.y};
  return f;
}

UiFrame UiFrame::ForCanvas(Canvas& canvas) {
  UiFrame f;
  f.canvas = &canvas;
  f.canvasScale = canvas.ScaleFactor();
  Vector2 size = canvas.size();
  f.local = {0, 0, size.x, size.y};
  return f;
}

Vector2 UiFrame::LocalToScreen(Vector2 p) const {
  const Rect v = Canvas::ViewportPixels();
  return {v.x + (origin.x + scale.x * p.x) * canvasScale, v.y + (origin.y + scale.y * p.y) * canvasScale};
}

Vector2 UiFrame::ScreenToLocal(Vector2 s) const {
  const Rect v = Canvas::ViewportPixels();
  // A widget scaled to zero has no inverse; the tiny divisor avoids dividing by zero.
  float sx = scale.x != 0 ? scale.x : 1e-6f;
  float sy = scale.y != 0 ? scale.y : 1e-6f;
  return {((s.x - v.x) / canvasScale - origin.x) / sx, ((s.y - v.y) / canvasScale - origin.y) / sy};
}

Rect UiFrame::ScreenRect() const {
  Vector2 a = LocalToScreen({local.x, local.y});
  Vector2 b = LocalToScreen({local.x + local.width, local.y + local.height});
  // Negative scale swaps the corners: if a.x is 250 and b.x is 150, the result starts at 150 with
  // width 100.
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

bool ComputeUiFrame(const GameObject& go, UiFrame& out) {
  // Walk up to the root canvas, then lay out down again.
  std::vector<const GameObject*> chain;
  const GameObject* g = &go;
  Canvas* root = nullptr;
  for (; g; g = g->parent()) {
    if (Canvas* c = g->GetComponent<Canvas>(); c && c->isRootCanvas()) {
      root = c;
      break;
    }
    chain.push_back(g);
  }
  // On failure `out` is left untouched. The canvas object is not in the chain, so its own
  // localScale takes no part in the layout.
  if (!root || !root->gameObject().activeInHierarchy()) return false;
  UiFrame f = UiFrame::ForCanvas(*root);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Vector3 s = (*it)->transform().localScale();
    f = f.Child((*it)->GetComponent<RectTransform>(), {s.x, s.y});
  }
  out = f;
  return true;
}

}  // namespace engine
