/*
 * Displays the icon and count of one bag item. Start registers for the add and reduce events, sets
 * the icon and reads the first count from the player's record; after that CountChanged takes the
 * number from the event and does not read the bag again. IncreaseAnim is separate from that path
 * and animates a text handed in by its caller.
 */
#include "game/ui/UIGameResource.h"

#include <any>
#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/events/EventHandle.h"
#include "game/events/EventManager.h"
#include "game/logging/Debugger.h"
#include "game/save/GameItemManager.h"
#include "game/save/GameSaver.h"
#include "game/save/ObjItem.h"
#include "game/save/ObjPlayer.h"

BR_REGISTER_COMPONENT(UIGameResource);

void UIGameResource::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("m_icon", m_icon);
  v("m_count", m_count);
  v("m_itemID", m_itemID);
}

void UIGameResource::Start() {
  EventManager& events = EventManager::Instance();
  events.AddListener(EEventType::Logic_AddItem, EventHandle::Bind(this, &UIGameResource::CountChanged), gameObject());
  events.AddListener(EEventType::Logic_ReduceItem, EventHandle::Bind(this, &UIGameResource::CountChanged),
                     gameObject());
  if (engine::Image* icon = m_icon.get()) GameItemManager::Instance().SetItemIcon(m_itemID, *icon);
  // The events only report later changes, so the starting count has to come from the bag. If the
  // item is absent, the icon and listeners are already in place and the text keeps its former
  // content.
  const ObjItem* item = GameSaver::Instance().Record().bag.GetItem(m_itemID);
  if (!item) {
    Tov::Debugger::LogError("[Tovka] 背包里没有道具 id={0}", m_itemID);
    return;
  }
  if (engine::Text* count = m_count.get()) count->text = std::to_string(item->count);
}

bool UIGameResource::CountChanged(IEvent& evt) {
  // any_cast matches the exact type: a count sent as int64_t, for example, gives null, logs the
  // warning and leaves the old number standing.
  const int32_t* count = std::any_cast<int32_t>(&evt.GetParam1());
  if (!count) {
    Tov::Debugger::LogWarning("[Tovka] 道具数量事件没有数量参数");
    return true;
  }
  if (engine::Text* text = m_count.get()) text->text = std::to_string(*count);
  return true;
}

void UIGameResource::IncreaseAnim(engine::Text& text, int startValue, int targetValue) {
  // The callback runs for two seconds after this method returns, so it holds a Ref and checks it
  // at each step instead of keeping the plain reference.
  engine::Ref<engine::Text> target(text);
  engine::Sequence sequence = engine::Sequence::Create();
  sequence.Append(engine::Tween::Float(static_cast<float>(startValue), static_cast<float>(targetValue), 2.0f,
                                       [target](float value) {
                                         Tov::Debugger::LogError("aaaaaaaa {0}", value);
                                         if (engine::Text* t = target.get())
                                           t->text = "+" + std::to_string(static_cast<int>(std::floor(value)));
                                       }));
  // Links the sequence to this component's object, not to the text's object; the text is covered
  // by the Ref check in the callback.
  sequence.SetLink(gameObject());
}
