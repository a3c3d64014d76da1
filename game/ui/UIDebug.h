// UIDebug: the testers' debug layer (development builds only). Its content is shown while a level
// waits to be started; its button opens and closes the debug panel, which starts closed with every
// new UI scene and otherwise keeps its own on/off state whatever the game state does.
#pragma once
#include "game/ui/UIBasePanel.h"

class UIDebug final : public UIBasePanel {
 public:
  const char* TypeName() const override { return "UIDebug"; }

  engine::Ref<engine::GameObject> m_debugPanel;
  engine::Ref<engine::Button> m_debugBtn;

  void Start() override;
  void Describe(engine::FieldVisitor& v) override;

  void ToggleDebugPanel();
};
