// UIDebugExtend: this project's own additions to the debug panel (development builds only): a
// button that brings up the on-screen log window (Utility::Logger).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"  // defines how Ref fields are described
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

class UIDebugExtend final : public engine::Component {
 public:
  const char* TypeName() const override { return "UIDebugExtend"; }

  engine::Ref<engine::Button> m_logBtn;

  void Start() override;
  void Describe(engine::FieldVisitor& v) override;
};
