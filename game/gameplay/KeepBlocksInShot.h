// KeepBlocksInShot: on a virtual camera, steps the shot back along its own view until every block
// of the level lies inside the picture at the main camera's aspect, with `margin` of the picture
// kept free at the sides and the top and `bottomMargin` at the bottom. A shot that already holds
// them stays where the level put it; a taller screen (9:19.5 against 9:16) sees less to the sides,
// so the shot steps back further. Worked out anew every frame from where the shot was placed, so
// the aspect may change at any time.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class KeepBlocksInShot final : public engine::Component {
 public:
  const char* TypeName() const override { return "KeepBlocksInShot"; }

  float margin = 0.03f;        // of the picture's width (sides) and height (top)
  float bottomMargin = 0.03f;  // of the picture's height

  // How far behind its placed position the shot must stand so that every block is inside the
  // picture at `aspect` (width / height); 0 when they are in it already or there is no block.
  float StepBack(float aspect) const;

  void Describe(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  engine::Vector3 home_;
};
