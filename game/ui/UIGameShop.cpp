#include "game/ui/UIGameShop.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "game/framework/EventHandle.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameController.h"
#include "game/framework/GameEvent.h"

BR_REGISTER_COMPONENT(UIGameShop);

void UIGameShop::Describe(engine::FieldVisitor& v) {
  UIBasePanel::Describe(v);
  v("m_closeBtn", m_closeBtn);
}

void UIGameShop::Start() {
  EventManager::Instance().AddListener(EEventType::System_Shop, EventHandle::Bind(this, &UIGameShop::Show),
                                       gameObject());
  Connect(
      m_closeBtn,
      [this] {
        GameController::Instance().ChangeState(EGameState::GamePrepare);
        GameEvent closed(EEventType::System_Shop);
        Hide(closed);
      },
      true);
}
