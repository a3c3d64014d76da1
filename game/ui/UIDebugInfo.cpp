/*
 * Shows or hides a frame-rate text on the Debug_Info event and rewrites it on each update while
 * shown. Start registers ToggleInfo, which picks Show or Hide from the event's parameter; Update
 * then divides frames by seconds.
 */
#ifdef BR_DEVELOPMENT
#include "game/ui/UIDebugInfo.h"

#include <any>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/events/EventHandle.h"
#include "game/events/EventManager.h"
#include "game/events/IEvent.h"

BR_REGISTER_COMPONENT(UIDebugInfo);

void UIDebugInfo::Describe(engine::FieldVisitor& v) {
  UIBasePanel::Describe(v);
  v("m_fpsTxt", m_fpsTxt);
}

void UIDebugInfo::Start() {
  EventManager::Instance().AddListener(EEventType::Debug_Info, EventHandle::Bind(this, &UIDebugInfo::ToggleInfo),
                                       gameObject());
}

bool UIDebugInfo::ToggleInfo(IEvent& evt) {
  // The pointer form of any_cast gives null instead of throwing, so a parameter that is not a bool
  // hides the display.
  const bool* on = std::any_cast<bool>(&evt.GetParam1());
  if (on && *on)
    Show(evt);
  else
    Hide(evt);
  return true;
}

std::string UIDebugInfo::FormatFps(double frames, double seconds) {
  // Before the first second has any length the quotient is no rate at all.
  const float fps = seconds > 0 ? static_cast<float>(frames / seconds) : 0.0f;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(fps));
  return buf;
}

void UIDebugInfo::Update() {
  if (!IsShow()) return;
  const double frames = static_cast<double>(engine::Time::frameCount());
  const double seconds = engine::Time::realtimeSinceStartup();
  // Same quotient as in FormatFps, so fps() agrees with the text: 6000 frames in 100.2 seconds
  // show as "59.88024".
  m_fps = seconds > 0 ? static_cast<float>(frames / seconds) : 0.0f;
  if (engine::Text* txt = m_fpsTxt.get()) txt->text = FormatFps(frames, seconds);
}
#endif
