// EventSystem: the scene object that switches widget input on. While one is enabled, the UI system
// routes presses and releases to widgets and answers whether a pointer is over a widget; without
// one, widgets still draw but take no presses and IsPointerOverGameObject cannot be asked (current()
// is null), as game code expects from a scene without an event system.
//
// Pointer ids: -1 (or no argument) is the mouse, which the first finger also drives; 0 and up are
// finger ids of touches that are down now. Over a widget means over a graphic with raycastTarget on
// (interactable or not): such a press belongs to the UI, and world pointer events must skip it.
#pragma once
#include "engine/core/Component.h"

namespace engine {

class EventSystem final : public Component {
 public:
  const char* TypeName() const override { return "EventSystem"; }
  void OnEnable() override;
  void OnDisable() override;

  // The most recently enabled event system that is still enabled, or nullptr.
  static EventSystem* current();

  bool IsPointerOverGameObject() const;
  bool IsPointerOverGameObject(int pointerId) const;
};

}  // namespace engine
