// BlockFeedback: what a block shows when it is picked up and when it lands, apart from its rules.
// It watches its object's DragObject: the moment the block is lifted, and the moment a released
// block comes to rest on its cells, it makes a copy of `pickUpEffect` / `dropEffect` (DustPuff)
// at the block's foot. Nothing of the block's rules reads what it does.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class DragObject;

class BlockFeedback final : public engine::Component {
 public:
  engine::PrefabRef pickUpEffect;
  engine::PrefabRef dropEffect;

  void Describe(engine::FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;

 private:
  void Spawn(const engine::PrefabRef& effect, const DragObject& block);
  engine::Ref<DragObject> block_;
  bool held_ = false;
  bool resting_ = true;
};
