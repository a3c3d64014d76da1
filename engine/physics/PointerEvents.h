// PointerEvents: presses of the primary pointer (mouse button 0, or the first touch) over
// colliders, in the PreUpdate phase. On the press, a ray from the main camera through the pointer
// finds the nearest collider; every component of that collider's object gets OnMouseDown. On the
// release, the same object gets OnMouseUp wherever the pointer is then (nothing if it was destroyed
// or deactivated meanwhile). As on the usual engine, the ray hits triggers too and skips the
// Ignore Raycast layer (2); both are settings here. Components get the messages enabled or not, so
// a component that must ignore presses while disabled checks that itself.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/physics/Physics.h"

namespace engine {

class PointerEvents final : public System {
 public:
  bool hitTriggers = true;
  int layerMask = Physics::DefaultRaycastLayers;

  void PreUpdate() override;

  // The object holding the current press, or nullptr.
  GameObject* pressed() const { return pressed_.get(); }

 private:
  Ref<GameObject> pressed_;
};

}  // namespace engine
