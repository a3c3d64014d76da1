// The events an item raises when its count changes: Logic_AddItem (6) and Logic_ReduceItem (7),
// each with the item's new count and the amount added or taken.
// TODO(EventManager): raise them as EventManager::Instance().TriggerEvent(GameEvent(key, newCount, amount))
// once game/framework/EventManager.h exists, and drop the listener below (tests use it meanwhile).
#pragma once
#include <cstdint>
#include <functional>

namespace ItemEvents {

constexpr int32_t Logic_AddItem = 6;
constexpr int32_t Logic_ReduceItem = 7;

using Listener = std::function<void(int32_t key, int32_t newCount, int32_t amount)>;
void SetListener(Listener listener);
void Raise(int32_t key, int32_t newCount, int32_t amount);

}  // namespace ItemEvents
