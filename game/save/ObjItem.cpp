#include "game/save/ObjItem.h"

#include <any>

#include "engine/core/Application.h"
#include "game/events/EEventType.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvent.h"

namespace {

void RaiseItemEvent(EEventType key, int32_t newCount, int32_t amount) {
  // Tools use the record without a running engine; nothing could be listening then.
  if (!engine::Application::isPlaying()) return;
  if (EventManager* events = EventManager::TryInstance())
    events->TriggerEvent(GameEvent(key, std::any(newCount), std::any(amount)));
}

}  // namespace

void ObjItem::Add(int32_t amount) {
  // Wraps like the 32-bit counter it is rather than overflowing into undefined behaviour.
  count = static_cast<int32_t>(static_cast<uint32_t>(count) + static_cast<uint32_t>(amount));
  RaiseItemEvent(EEventType::Logic_AddItem, count, amount);
}

void ObjItem::Reduce(int32_t amount) {
  if (count < amount) return;
  count = static_cast<int32_t>(static_cast<uint32_t>(count) - static_cast<uint32_t>(amount));
  RaiseItemEvent(EEventType::Logic_ReduceItem, count, amount);
}
