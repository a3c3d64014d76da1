// Graphic: the base of everything a canvas draws (Image, Text). A graphic with raycastTarget on is
// what presses hit: the event system finds the top-most one under the pointer and hands the press
// to the nearest PointerHandler on its object or above it.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Geometry.h"

namespace engine {

class UiPainter;
struct UiFrame;

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  void Describe(FieldVisitor& v) override;
  // Draws into `frame` with `tint` (colour tint and group alpha) multiplied into its colour.
  virtual void Paint(UiPainter& painter, const UiFrame& frame, Color tint) = 0;
};

inline Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
