// BlockFeedback: what a block shows when it is picked up and when it lands, apart from its rules.
// It watches its object's DragObject: the moment the block is lifted, and the moment a released
// block comes to rest on its cells, it makes a copy of `pickUpEffect` / `dropEffect` (DustPuff)
// at the block's foot, and its drawing stretches up (lifted) or squashes down (landed) about its
// base for `squashDuration` seconds, by `squash` at most, wobbling back. Only the drawing changes
// (MeshRenderer::drawScale): the collider, the carving and the footprint keep the block's scale.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class DragObject;
namespace engine {
class MeshRenderer;
}

class BlockFeedback final : public engine::Component {
 public:
  engine::PrefabRef pickUpEffect;
  engine::PrefabRef dropEffect;
  float squash = 0.22f;          // the largest change of height, as a fraction
  float squashDuration = 0.32f;  // seconds

  void Describe(engine::FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;

 private:
  void Spawn(const engine::PrefabRef& effect, const DragObject& block);
  void Squash(float sign);
  void UpdateSquash();
  engine::Ref<DragObject> block_;
  engine::Ref<engine::MeshRenderer> renderer_;
  float squashSign_ = 0;  // +1 squashes (landing), -1 stretches (lift), 0 at rest
  float squashAge_ = 0;
  bool held_ = false;
  bool resting_ = true;
};
