/*
 * Hooks one button to the logger: from Start on, a press calls Utility::Logger::Log, and a button
 * reference that resolves to null is skipped.
 */
#ifdef BR_DEVELOPMENT
#include "game/ui/UIDebugExtend.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "game/logging/Logger.h"

BR_REGISTER_COMPONENT(UIDebugExtend);

void UIDebugExtend::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("m_logBtn", m_logBtn);
}

void UIDebugExtend::Start() {
  if (engine::Button* b = m_logBtn.get()) b->onClick.AddListener(gameObject(), [] { Utility::Logger::Log(); });
}
#endif
