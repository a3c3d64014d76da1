/*
 * Turns presses on a block into a lift, a wait for free cells and a glide down to the grid.
 * OnMouseDown sets isSelect and names the block in Finger::target; OnMouseUp leaves isSelect set
 * and starts WaitForMouseUp, which clears it once CanLandAt passes. Update reads that flag each
 * frame to choose between lifting and dropping. Blocks find each other through the static list
 * behind All(), and the same flag decides whether a block's cells count as taken.
 */
#include "game/gameplay/DragObject.h"

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "game/events/EEventType.h"
#include "game/events/EventHandle.h"
#include "game/events/EventManager.h"
#include "game/gameplay/CameraControl.h"
#include "game/gameplay/Finger.h"
#include "game/gameplay/GameHandler.h"
#include "game/gameplay/GridRenderer.h"
#include "game/singletons/TestReset.h"

namespace {
// Runs during static initialization, so the reset is registered without a block having to exist.
const bool kResetRegistered = [] {
  Tov::TestReset::Register(&DragObject::ResetForTests);
  return true;
}();
}  // namespace

void DragObject::ResetForTests() {
  OnDown.Clear();
  OnUp.Clear();
  Finger::target.reset();
  All().clear();
}

// Drops the references of destroyed blocks on each call, which is why the loops below use
// `other->` without a null check. Don't call it inside a loop over its own result: the erase can
// shift the elements being walked.
std::vector<engine::Ref<DragObject>>& DragObject::All() {
  static std::vector<engine::Ref<DragObject>> blocks;
  std::erase_if(blocks, [](const engine::Ref<DragObject>& b) { return !b; });
  return blocks;
}

void DragObject::Awake() { All().emplace_back(this); }

void DragObject::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("width", width);
  v("height", height);
  v("pickUpSound", pickUpSound);
  v("dropSound", dropSound);
  v("cannotLandSound", cannotLandSound);
}

void DragObject::Start() {
  (void)kResetRegistered;
  body = gameObject().GetComponent<engine::Rigidbody>();
  obstacle = gameObject().GetComponent<engine::NavMeshObstacle>();
  outline = gameObject().GetComponent<engine::Outline>();
  gridRenderer = GameHandler::GridRenderer;
  if (Finger* finger = GameHandler::Finger.get()) maxPosY = finger->height;
  // The height at this moment becomes the resting height that the drop returns to, so a block has
  // to stand at rest when it starts.
  minPosY = transform().position().y;
  if (body) {
    body->set_constraints(kConstraintsFrozen);
    body->set_mass(kMassResting);
  }
  EventManager::Instance().AddListener(EEventType::Game_Win, EventHandle::Bind(this, &DragObject::OnGameOver),
                                       gameObject());
  EventManager::Instance().AddListener(EEventType::Game_Lose, EventHandle::Bind(this, &DragObject::OnGameOver),
                                       gameObject());
  // Off until the camera move completes; OnMouseDown tests enabled(), so earlier presses do
  // nothing.
  set_enabled(false);
  // Owned by this block: dropped with it, never called after it is gone.
  CameraControl::onStartCameraChangeComplete.Add(this, [this] { set_enabled(true); });
}

void DragObject::Update() {
  engine::Transform& t = transform();
  const engine::Vector3 p = t.position();
  const float step = kLiftSpeed * engine::Time::deltaTime();
  if (isSelect) {
    if (GridRenderer* g = gridRenderer.get()) {
      g->DrawTiles(
          p, width, height, [this](const Tile& tile) { return HighlightOf(tile); },
          g->transform().position() + engine::Vector3{0.0f, 0.01f, 0.0f}, engine::Camera::main());
    }
    // The lifted block hides most of its footprint from the camera: its outline says too whether
    // it may land where it is.
    if (outline) outline->outlineColor = CheckIsInside() ? kOutlineHeld : kOutlineCannotLand;
    // Only y is driven here; x and z are passed through from the current position, so the lift
    // doesn't pull against the sideways drag. At 60 frames per second a step is 14 / 60, about
    // 0.23 units.
    if (p.y != maxPosY) t.set_position(engine::Vector3::MoveTowards(p, {p.x, maxPosY, p.z}, step));
    return;
  }
  // The exact comparison works because MoveTowards returns the target itself once it is within one
  // step. A block at rest leaves here and isn't snapped again.
  if (p.y == minPosY) return;
  engine::Vector3 rest{p.x, minPosY, p.z};
  if (GridRenderer* g = gridRenderer.get(); g && g->grid) rest = g->grid->GetSnapPosition(rest, width, height);
  t.set_position(engine::Vector3::MoveTowards(p, rest, step));
}

// Touches only tiles whose default type is Red; other tiles under the footprint keep the type they
// have.
void DragObject::SetTilesUnderFootprint(bool show, engine::Vector3 at) {
  GridRenderer* g = gridRenderer.get();
  if (!g || !g->grid) return;
  g->grid->TriggerGridObjectsChanged(at, width, height, [show](Tile& tile) {
    if (tile.defalutType == Tile::Type::Red) tile.SetType(show ? Tile::Type::Red : Tile::Type::None);
  });
}

void DragObject::OnMouseDown() {
  // Presses arrive whether the component is enabled or not: before the start camera move and
  // after the level is over the block stays where it is.
  if (!enabled()) return;
  if (obstacle) obstacle->set_carving(false);
  // A block can be pressed again while it waits or glides. The old routine has to stop first, or
  // it would clear isSelect and drop the block under the finger as soon as the footprint passes.
  if (landing_.running()) StopRoutine(landing_);
  landing_ = {};
  if (outline) outline->outlineColor = kOutlineHeld;
  Finger::target = this;
  isSelect = true;
  if (body) {
    // 116 is 126 without 2 and 8: position x and z come free for the drag, while height and
    // rotation stay frozen.
    body->set_constraints(kConstraintsHeld);
    body->set_mass(kMassHeld);
  }
  pickedUpAt_ = transform().position();
  SetTilesUnderFootprint(true, pickedUpAt_);
  engine::Audio::Play(pickUpSound);
  OnDown.Invoke();
}

// Ignores a release unless this block is the finger's target. The block isn't put down here:
// isSelect stays true, so Update keeps it lifted until the routine finds a landing spot.
void DragObject::OnMouseUp() {
  if (!enabled() || Finger::target.get() != this) return;
  const bool canLand = CheckIsInside();
  if (outline) outline->outlineColor = canLand ? kOutlinePlaced : kOutlineCannotLand;
  if (!canLand) engine::Audio::Play(cannotLandSound);
  landing_ = StartRoutine(WaitForMouseUp());
  // The cells it was picked up from showed red while it was held; let go, they are plain again,
  // and so are those it is let go over.
  SetTilesUnderFootprint(false, pickedUpAt_);
  SetTilesUnderFootprint(false, transform().position());
}

// Runs from the release to the resting spot in two waits: first for a footprint that passes, then
// for the end of the glide. The first check reads the position anew each time, so the wait also
// ends when another block gives up the cells below.
engine::Routine DragObject::WaitForMouseUp() {
  co_await engine::Until{[this] { return CheckIsInside(); }};
  if (outline) outline->outlineColor = kOutlinePlaced;
  // From here HoldsCells() is true and Update switches to the drop, so other blocks see these
  // cells as taken before this one has come down.
  isSelect = false;
  if (body) {
    body->set_constraints(kConstraintsFrozen);
    body->set_mass(kMassResting);
  }
  engine::Audio::Play(dropSound);
  // Sent at the start of the glide, not at its end, so listeners react while the block is still in
  // the air.
  OnUp.Invoke();
  // Carving on the way down would cut holes along the glide, and the spawner's check could find
  // the pen closed by a block that comes to rest where it leaves it open. Only the resting spot
  // counts.
  co_await engine::Until{[this] { return IsResting(); }};
  if (obstacle) obstacle->set_carving(true);
}

bool DragObject::IsResting() const { return !isSelect && transform().position().y == minPosY; }

bool DragObject::CheckIsInside() const { return CanLandAt(transform().position()); }

// Tests one cell against the footprints of the other blocks. This block is skipped, as is one that
// is held or waiting, since it holds no cells.
bool DragObject::CellTakenByOtherBlock(int x, int z) const {
  GridRenderer* g = gridRenderer.get();
  if (!g || !g->grid) return false;
  for (const engine::Ref<DragObject>& other : All()) {
    if (other.get() == this || !other->HoldsCells()) continue;
    if (g->grid->GetFootprint(other->transform().position(), other->width, other->height).Contains(x, z)) return true;
  }
  return false;
}

// Judges each cell by itself, while CanLandAt needs all of them: a 2x1 block with one cell over
// another block shows one green and one red tile and can't land. The tile's y is the grid's z.
Tile::Type DragObject::HighlightOf(const Tile& tile) const {
  const bool landing = tile.defalutType != Tile::Type::None && !CellTakenByOtherBlock(tile.x, tile.y);
  return landing ? Tile::Type::Green : Tile::Type::Red;
}

// Without a grid every position passes, so a released block lands where it is. Blocks are compared
// first, footprint against footprint, then the tiles below.
bool DragObject::CanLandAt(engine::Vector3 position) const {
  GridRenderer* g = gridRenderer.get();
  if (!g || !g->grid) return true;
  const Grid<Tile>::CellRange mine = g->grid->GetFootprint(position, width, height);
  for (const engine::Ref<DragObject>& other : All()) {
    if (other.get() == this || !other->HoldsCells()) continue;
    if (mine.Overlaps(g->grid->GetFootprint(other->transform().position(), other->width, other->height))) return false;
  }
  bool inside = true;
  // The callback can't end the walk early, so one None tile clears the flag and later tiles leave
  // it cleared.
  g->grid->TriggerGridObjectsChanged(position, width, height, [&inside](Tile& tile) {
    if (tile.defalutType == Tile::Type::None) inside = false;
  });
  return inside;
}

// Disabling stops Update's lift and drop as well as new presses.
bool DragObject::OnGameOver(IEvent&) {
  set_enabled(false);
  if (body) body->set_constraints(kConstraintsFrozen);
  return true;
}

BR_REGISTER_COMPONENT(DragObject);
