// DragObject: a block the player drags over the grid. Pressing it lifts it and hands it to the
// finger; releasing it starts the landing routine, which waits until the block's footprint covers
// no None cell, then freezes the body and lets it glide down to its snapped spot; once it rests
// there, carving goes on so that the enemies route around it. A moving block never carves, so it
// never counts for the win check.
//
// Static events for other level components (enemies slow down while a block is held):
//   DragObject::OnDown  a block was picked up
//   DragObject::OnUp    a released block has landed
// Subscribe in OnEnable and remove in OnDisable, or pass the component as the owner:
//   id_ = DragObject::OnDown.Add(this, [this] { ... });   ...   DragObject::OnDown.Remove(id_);
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/events/StaticEvent.h"

namespace engine {
class Rigidbody;
class NavMeshObstacle;
class Outline;
}  // namespace engine
class GridRenderer;
class IEvent;

class DragObject : public engine::Component {
 public:
  // Rigid-body constraint sums (freeze position x 2, y 4, z 8, rotation x 16, y 32, z 64).
  static constexpr int kConstraintsFrozen = 126;
  static constexpr int kConstraintsHeld = 116;
  static constexpr float kMassResting = 1000.0f;
  static constexpr float kMassHeld = 10.0f;
  // Units per second for the lift and the drop.
  static constexpr float kLiftSpeed = 14.0f;

  static inline StaticEvent OnDown;
  static inline StaticEvent OnUp;

  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::NavMeshObstacle> obstacle;
  engine::Ref<::GridRenderer> gridRenderer;
  engine::Ref<engine::Outline> outline;
  int width = 1;   // footprint in cells along x
  int height = 1;  // footprint in cells along z
  bool isSelect = false;
  float maxPosY = 0.0f;
  float minPosY = 0.0f;

  void Describe(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnMouseDown() override;
  void OnMouseUp() override;

  // Game_Win / Game_Lose: the block stops taking presses and freezes where it is.
  bool OnGameOver(IEvent& e);
  // True when the footprint at the block's current position covers no None cell.
  bool CheckIsInside() const;
  // True while a released block waits, lifted, for its footprint to pass.
  bool IsWaitingToLand() const { return isSelect && landing_.running(); }
  // True when the block is not held and stands at its resting height. The drop moves a landed
  // block straight to its snapped spot, so it reaches that height exactly when it gets there.
  bool IsResting() const;

  // Test-only: forgets every handler of the static events.
  static void ResetForTests();

 private:
  engine::Routine WaitForMouseUp();
  void SetTilesUnderFootprint(bool show);

  engine::RoutineHandle landing_;
};
