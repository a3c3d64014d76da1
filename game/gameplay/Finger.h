// Finger: turns the pointer into the held block's velocity. While the primary button (or a touch)
// is held, a ray from the main camera through the pointer is cast against the floor (`mask`); the
// held block is driven towards the hit point plus the grab offset fixed at the start of the drag.
// It also shows the grid's placing field (white alpha 0.5) while a press drives a block.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "game/input/Cheat.h"

class DragObject;

class Finger : public engine::Component {
 public:
  static constexpr float kRayLength = 100.0f;
  static constexpr float kFieldAlphaHeld = 0.5f;

  // The block being dragged: set by the block when pressed, cleared by the finger on release.
  static inline engine::Ref<DragObject> target;

  float height = 2.0f;      // world height blocks are lifted to
  float moveSpeed = 50.0f;  // units per second given to the held block
  int mask = 0;             // physics layers the pointer ray hits (the floor)
  engine::Vector3 offset;   // grab offset from the ray's hit point to the block (y 0)

  void Describe(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // This finger's Space registration, so that it leaves the cheat table with the level.
  CheatAction startCheat_;
  // The grab offset is taken once per drag. A zero offset (a block grabbed dead centre) is a real
  // offset, not "not yet taken": re-taking it on later frames would bake the block's lag behind a
  // moving pointer into the rest of the drag.
  bool offsetTaken_ = false;
};
