// UIDebugInfo: the frame-rate display, switched by Debug_Info (development builds only). It shows
// the average over the whole run (frames since start-up / seconds since start-up), which is what a
// tester compares between devices, not the rate of the last frame.
#pragma once
#include <string>

#include "game/ui/UIBasePanel.h"

namespace engine {
class Text;
}

class UIDebugInfo final : public UIBasePanel {
 public:
  const char* TypeName() const override { return "UIDebugInfo"; }

  engine::Ref<engine::Text> m_fpsTxt;

  // Listener of Debug_Info: shown when parameter 1 (a bool) is true, hidden otherwise.
  bool ToggleInfo(IEvent& evt);
  float fps() const { return m_fps; }

  // Frames per second over the run, as the display writes it (general format, 7 significant
  // digits: "60", "59.88024"); "0" before any time has passed.
  static std::string FormatFps(double frames, double seconds);

  void Start() override;
  void Update() override;
  void Describe(engine::FieldVisitor& v) override;

 private:
  float m_fps = 0;
};
