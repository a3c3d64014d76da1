// UiFrame: where a widget lies on screen. Its own rectangle (canvas units, origin at its pivot) is
// placed in the root canvas by an offset and an accumulated scale, and the root canvas maps canvas
// units to screen pixels (origin bottom-left, as Input reports). Frames are computed top-down from
// the root canvas; they are never stored across frames, so layout always follows the live values.
#pragma once
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;

struct UiFrame {
  Canvas* canvas = nullptr;  // the root canvas
  float canvasScale = 1;     // screen pixels per canvas unit
  Vector2 origin;            // the pivot, in root canvas units
  Vector2 scale{1, 1};       // product of the localScale (x, y) of the chain
  Rect local;                // own rectangle relative to the pivot, canvas units

  // The frame of a child: laid out by its RectTransform, or (without one) covering this rectangle.
  UiFrame Child(const RectTransform* rect, Vector2 localScale) const;
  // The frame of a root canvas for the current screen size.
  static UiFrame ForCanvas(Canvas& canvas);

  Vector2 LocalToScreen(Vector2 local) const;
  Vector2 ScreenToLocal(Vector2 screen) const;
  Rect ScreenRect() const;  // normalised (positive width and height) even under negative scale
};

// The frame of `go` when it lies under an active root canvas; false otherwise.
bool ComputeUiFrame(const GameObject& go, UiFrame& out);

}  // namespace engine
