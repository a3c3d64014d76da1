// RectTransform: the 2D layout of a widget, relative to the rectangle of its parent (or of the
// root canvas). Every GameObject keeps its engine::Transform as component 0; a widget adds a
// RectTransform as an extra component that holds the layout, and the UI reads only that (plus the
// Transform's localScale x/y, applied about the pivot, so scale tweens work on widgets). The
// Transform's position and rotation are not used by the UI: move a widget by anchoredPosition.
//
// Layout, in canvas units: the anchors pick a sub-rectangle of the parent (anchorMin..anchorMax,
// 0..1 per axis, bottom-left origin); the widget's size is that span plus sizeDelta; its pivot lies
// at the anchors' point given by pivot, moved by anchoredPosition. An object under a canvas without
// a RectTransform covers its parent's rectangle.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  const char* TypeName() const override { return "RectTransform"; }
  void Describe(FieldVisitor& v) override;

  // Its own rectangle relative to the pivot, canvas units (zero when not under a canvas).
  Rect rect() const;
  // On screen, pixels, origin bottom-left; zero when not under an active root canvas.
  Rect screenRect() const;
  bool frame(UiFrame& out) const;
  // The root canvas above it, or nullptr.
  Canvas* canvas() const;

  // Sets sizeDelta so that the size along an axis (0 x, 1 y) becomes `size` with the current anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Anchors and pivot at one normalised point, and a fixed size: the common "place a box" form.
  void SetFixed(Vector2 anchorAndPivot, Vector2 position, Vector2 size);
  // Stretch over the whole parent, with margins in canvas units (left, bottom, right, top).
  void SetStretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
};

}  // namespace engine
