// Pointer events as the event system delivers them to widgets. A component that wants presses over
// its object (or over a child that has no handler of its own) also derives from PointerHandler;
// Button, Toggle and Slider do. Pointer ids: -1 is the mouse, 0 and up are finger ids.
#pragma once
#include "engine/math/Vector.h"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = -1;
  Vector2 position;           // screen pixels, origin bottom-left (as Input reports)
  Vector2 pressPosition;      // where the press began
  Vector2 delta;              // movement since the last event of this pointer
  GameObject* hit = nullptr;  // the top-most raycast target under the pointer now (valid during the call)
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // The press began over this handler: it now owns the press until the release.
  virtual void OnPointerDown(const PointerEventData&) {}
  // The pointer moved while pressed (wherever it is now).
  virtual void OnDrag(const PointerEventData&) {}
  // The press ended (wherever the pointer is), before any click.
  virtual void OnPointerUp(const PointerEventData&) {}
  // The press ended over the same handler that got it: a click.
  virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace engine
