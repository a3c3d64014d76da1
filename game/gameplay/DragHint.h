// DragHint: the first-level guidance. A hand shows the player the first drag: it presses a block,
// carries it (with the block's green footprint) to where it belongs and lets go, over and over,
// from the moment the blocks take presses (the start camera move has finished) until any block is
// picked up, and never again after that in the level. The level says which block and where to;
// the hand starts on the block unless `startAtBlock` is off and `from` says where. The prefab
// DragHint (assets/prefabs/DragHint.yaml) holds the canvas, the hand, its press ring and a caption.
//
//   - prefab: DragHint
//     components:
//     - type: DragHint
//       block: Blocks/Block_2x1
//       to: [0, 0.5, 4.5]
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine
class DragObject;
class IEvent;

class DragHint final : public engine::Component {
 public:
  const char* TypeName() const override { return "DragHint"; }

  engine::Ref<DragObject> block;
  bool startAtBlock = true;
  engine::Vector3 from;                     // world, used when startAtBlock is off
  engine::Vector3 to;                       // world: where the block's centre should come to rest
  float pressSeconds = 0.4f;                // the hand presses the block
  float moveSeconds = 1.2f;                 // and carries it
  float releaseSeconds = 0.4f;              // lets go
  float restSeconds = 0.6f;                 // hidden before the next round
  engine::Ref<engine::GameObject> content;  // shown while the hint plays
  engine::Ref<engine::RectTransform> hand;  // its pivot is the fingertip
  engine::Ref<engine::Image> ring;          // where the finger presses

  // True while the hand plays; false before the blocks take presses and once one was picked up.
  bool showing() const { return showing_; }
  // The world point the fingertip is over `t` seconds into a round (the block's centre at rest).
  engine::Vector3 PointAt(float t) const;
  float RoundSeconds() const { return pressSeconds + moveSeconds + releaseSeconds + restSeconds; }

  void Describe(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  void Show();
  void Dismiss();
  bool OnGameOver(IEvent& e);
  engine::Vector3 Start3() const;

  bool showing_ = false;
  bool dismissed_ = false;
  float t_ = 0.0f;
};
