// DragObject: a block the player drags over the grid. Pressing it lifts it and hands it to the
// finger; releasing it starts the landing routine, which waits until every cell of the block's
// footprint is a landing cell (not None, not under another block), then freezes the body and lets
// it glide down to its snapped spot; once it rests there, carving goes on so that the enemies
// route around it. A moving block never carves, so it never counts for the win check. While held,
// the footprint shows green on landing cells and red on the others, and the outline turns from
// black to red over a footprint it cannot land on; let go there, it keeps the red outline until
// it is moved where it lands.
//
// Static events for other level components (enemies slow down while a block is held):
//   DragObject::OnDown  a block was picked up
//   DragObject::OnUp    a released block has landed
// Subscribe in OnEnable and remove in OnDisable, or pass the component as the owner:
//   id_ = DragObject::OnDown.Add(this, [this] { ... });   ...   DragObject::OnDown.Remove(id_);
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Geometry.h"
#include "game/events/StaticEvent.h"
#include "game/gameplay/Grid.h"
#include "game/gameplay/Tile.h"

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
  int width = 1;                // footprint in cells along x
  int height = 1;               // footprint in cells along z
  std::string pickUpSound;      // picked up
  std::string dropSound;        // set down where it may land
  std::string cannotLandSound;  // let go where it may not land (it stays held until it may)
  bool isSelect = false;
  float maxPosY = 0.0f;
  float minPosY = 0.0f;

  void Describe(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnMouseDown() override;
  void OnMouseUp() override;

  // Game_Win / Game_Lose: the block stops taking presses and freezes where it is.
  bool OnGameOver(IEvent& e);
  // The footprint test at the block's current position: CanLandAt(position).
  bool CheckIsInside() const;
  // True when every cell of the footprint at `position` is a landing cell: no None cell, and no
  // cell that another block holds. Cells outside the grid are not the placing field's, but blocks
  // still never share them.
  bool CanLandAt(engine::Vector3 position) const;
  // Cell (x, z) is part of the footprint of another block that holds its cells.
  bool CellTakenByOtherBlock(int x, int z) const;
  // How a cell of the held block's footprint shows: Green where the block may land, Red where not.
  Tile::Type HighlightOf(const Tile& tile) const;
  // A block holds the cells of its snapped footprint from its landing on, while it drops to them
  // as well as at rest; held, or waiting lifted to land, it holds none.
  bool HoldsCells() const { return !isSelect; }
  // True while a released block waits, lifted, for its footprint to pass.
  bool IsWaitingToLand() const { return isSelect && landing_.running(); }
  // True when the block is not held and stands at its resting height. The drop moves a landed
  // block straight to its snapped spot, so it reaches that height exactly when it gets there.
  bool IsResting() const;

  // Every block of the loaded levels, in the order they woke (gone ones read as empty).
  static std::vector<engine::Ref<DragObject>>& All();

  // Outline colours: held, placed, and held or let go where it cannot land.
  static constexpr engine::Color kOutlineHeld = engine::Color::black();
  static constexpr engine::Color kOutlinePlaced = engine::Color::white();
  static constexpr engine::Color kOutlineCannotLand{0.95f, 0.15f, 0.1f, 1.0f};

  // Test-only: forgets every handler of the static events and every block.
  static void ResetForTests();

 private:
  engine::Routine WaitForMouseUp();
  // Shows (Red) or hides (None) the start cells of the footprint the block would cover at `at`.
  void SetTilesUnderFootprint(bool show, engine::Vector3 at);
  engine::Vector3 pickedUpAt_;  // where the block was when it was last picked up

  engine::RoutineHandle landing_;
};
