// WidgetTree: one walk over every root canvas, in drawing order, collecting what is drawn and what
// can be hit. Drawing order is canvas order, then depth first in sibling order, then component
// order on an object; later entries lie on top. Inactive objects and disabled graphics are left
// out. The walk is repeated on every query rather than cached, so it always sees the live tree.
#pragma once
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Graphic;
class Selectable;

struct WidgetEntry {
  Graphic* graphic;
  UiFrame frame;
  float groupAlpha;     // product of the CanvasGroup alphas above it
  bool blocksRaycasts;  // no CanvasGroup above it lets presses through
};

struct WidgetTree {
  std::vector<WidgetEntry> graphics;     // bottom first
  std::vector<Selectable*> selectables;  // enabled, on active objects, in tree order

  static WidgetTree Collect();
};

}  // namespace engine
