// Hit testing of widgets at a screen point (pixels, origin bottom-left). A hit is the object of a
// graphic with raycastTarget on, not under a CanvasGroup that lets presses through, whose rectangle
// holds the point; the top-most one wins. Presses then go to the nearest PointerHandler on the hit
// object or above it (stopping at the root canvas).
#pragma once
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class Component;
class GameObject;

class UiRaycast {
 public:
  // Top-most first.
  static std::vector<GameObject*> RaycastAll(Vector2 screenPoint);
  static GameObject* Raycast(Vector2 screenPoint);
  // The component (also a PointerHandler) that handles presses on `hit`, or nullptr.
  static Component* HandlerFor(const GameObject& hit);
};

}  // namespace engine
