// Canvas: the root of a tree of widgets, drawn as a screen-space overlay over the 3D view. Widgets
// are laid out in canvas units; a canvas unit is `ScaleFactor()` screen pixels. With
// ScaleWithScreenSize the factor blends the width ratio and the height ratio to the reference
// resolution in log space (match 0 follows the width, 1 the height, 0.5 both equally), so a layout
// made for the reference resolution keeps its proportions on other screens.
//
// Only a root canvas (one without a canvas above it) places widgets; a canvas nested inside another
// is laid out by its own RectTransform like any other widget. Canvases draw in sortingOrder, equal
// orders in the order they were enabled; later draws on top and is hit first.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

namespace engine {

class Canvas final : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1.0f;  // used by ConstantPixelSize
  int sortingOrder = 0;
  // The sound of a click on any button under this canvas that names none of its own (empty: silent).
  std::string clickSound;

  const char* TypeName() const override { return "Canvas"; }
  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // Screen pixels per canvas unit, for the current screen size.
  float ScaleFactor() const;
  // The canvas in its own units: origin bottom-left, the whole screen.
  Vector2 size() const;
  bool isRootCanvas() const;

  // Enabled root canvases on active objects, in drawing order (bottom first).
  static std::vector<Canvas*> RootCanvasesInDrawOrder();

  // The part of the screen every root canvas lays out in, normalised as a camera's viewport rect
  // (full screen by default): a simulated screen shape frames the widgets as it frames the 3D view.
  static Rect viewport();
  static void SetViewport(const Rect& normalised);
  // The viewport in screen pixels.
  static Rect ViewportPixels();
};

std::span<const char* const> EnumNames(Canvas::ScaleMode);

}  // namespace engine
