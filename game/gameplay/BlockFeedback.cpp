#include "game/gameplay/BlockFeedback.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "game/gameplay/DragObject.h"

BR_REGISTER_COMPONENT(BlockFeedback);

void BlockFeedback::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("pickUpEffect", pickUpEffect);
  v("dropEffect", dropEffect);
  v("squash", squash);
  v("squashDuration", squashDuration);
}

void BlockFeedback::Start() {
  block_ = gameObject().GetComponent<DragObject>();
  renderer_ = gameObject().GetComponent<engine::MeshRenderer>();
  if (engine::MeshRenderer* r = renderer_.get())
    if (engine::MeshFilter* f = r->meshFilter(); f && f->sharedMesh)
      r->drawPivot = {0, f->sharedMesh->bounds().min().y, 0};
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
  if (held && !held_) {
    Spawn(pickUpEffect, *b);
    Squash(-1);
  }
  if (resting && !resting_) {
    Spawn(dropEffect, *b);
    Squash(1);
  }
  held_ = held;
  resting_ = resting;
  UpdateSquash();
}

void BlockFeedback::Squash(float sign) {
  squashSign_ = sign;
  squashAge_ = 0;
}

// A damped wobble (0.6712 is its peak): the full change in the first sixth of the time, a smaller rebound the other
// way, and rest at the end.
void BlockFeedback::UpdateSquash() {
  engine::MeshRenderer* r = renderer_.get();
  if (!r || squashSign_ == 0) return;
  squashAge_ += engine::Time::deltaTime();
  const float t = squashDuration > 0 ? engine::Mathf::Clamp01(squashAge_ / squashDuration) : 1.0f;
  if (t >= 1) {
    squashSign_ = 0;
    r->drawScale = engine::Vector3::one();
    return;
  }
  const float f = squashSign_ * squash * (1 - t) * (1 - t) * std::sin(engine::Mathf::PI * 2.5f * t) / 0.6712f;
  // Roughly keeps the volume: what the height loses the width gains, half on each side.
  r->drawScale = {1 + f * 0.5f, 1 - f, 1 + f * 0.5f};
}

void BlockFeedback::Spawn(const engine::PrefabRef& effect, const DragObject& block) {
  if (effect.empty()) return;
  // The ground under the block's cells: its resting height less half its own height (a lifted
  // block has already risen a step by the time this runs).
  engine::Vector3 foot = transform().position();
  foot.y = block.minPosY - transform().lossyScale().y * 0.5f;
  engine::Instantiate(effect, foot, engine::Quaternion::identity());
}
