// DemoDraggable: the engine demo's block. Pressed, it follows the pointer over the ground plane
// (y = 0) with its carving off; released, it stays where it is and carves the navigation mesh.
// Only the demo scene uses it; the game has its own blocks.
#pragma once
#include "engine/core/Component.h"

namespace engine {

class DemoDraggable final : public Component {
 public:
  float liftHeight = 0.5f;  // centre height while held and after landing
  void Describe(FieldVisitor& v) override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void Update() override;
  bool held() const { return held_; }

 private:
  void SetCarving(bool on);
  bool held_ = false;
};

}  // namespace engine
