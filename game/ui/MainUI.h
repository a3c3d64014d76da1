// MainUI: the overlay above every screen — the current level's name and a count-down display,
// hidden except while counting.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"  // defines how Ref fields are described
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

class MainUI final : public engine::Component {
 public:
  const char* TypeName() const override { return "MainUI"; }

  engine::Ref<engine::GameObject> countDownGo;
  engine::Ref<engine::Text> text_CountDown;
  engine::Ref<engine::Text> text_Level;

  // Shows the whole seconds left of a `time`-second count-down (3, 2, 1 for 3 s), then hides the
  // display; 0.5 s or less shows nothing.
  void CountDown(float time);
  void OnDestroy() override;

  void Awake() override;
  void Describe(engine::FieldVisitor& v) override;
};
