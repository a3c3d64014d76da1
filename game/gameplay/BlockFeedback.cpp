#include "game/gameplay/BlockFeedback.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "game/gameplay/DragObject.h"

BR_REGISTER_COMPONENT(BlockFeedback);

void BlockFeedback::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("pickUpEffect", pickUpEffect);
  v("dropEffect", dropEffect);
}

void BlockFeedback::Start() {
  block_ = gameObject().GetComponent<DragObject>();
  if (DragObject* b = block_.get()) {
    held_ = b->isSelect;
    resting_ = b->IsResting();
  }
}

// Read after the block's own Update has moved it, so that the landing shows in the frame the
// block reaches its cells.
void BlockFeedback::LateUpdate() {
  DragObject* b = block_.get();
  if (!b) return;
  const bool held = b->isSelect;
  const bool resting = b->IsResting();
  if (held && !held_) Spawn(pickUpEffect, *b);
  if (resting && !resting_) Spawn(dropEffect, *b);
  held_ = held;
  resting_ = resting;
}

void BlockFeedback::Spawn(const engine::PrefabRef& effect, const DragObject& block) {
  if (effect.empty()) return;
  // The ground under the block's cells: its resting height less half its own height (a lifted
  // block has already risen a step by the time this runs).
  engine::Vector3 foot = transform().position();
  foot.y = block.minPosY - transform().lossyScale().y * 0.5f;
  engine::Instantiate(effect, foot, engine::Quaternion::identity());
}
