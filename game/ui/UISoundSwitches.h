// UISoundSwitches: the player's music and effects switches on the screens. The toggles show the
// saved switches when they wake and change them (saved at once, see engine::AudioSystem) when flipped.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Toggle;
}

class UISoundSwitches final : public engine::Component {
 public:
  const char* TypeName() const override { return "UISoundSwitches"; }

  engine::Ref<engine::Toggle> m_musicToggle;
  engine::Ref<engine::Toggle> m_effectsToggle;

  void Describe(engine::FieldVisitor& v) override;
  void Start() override;
};
