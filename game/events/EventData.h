// EventData: a key paired with a handler, for code that keeps lists of registrations to make.
// The event manager itself does not use it.
#pragma once
#include <cstdint>

#include "game/events/EEventType.h"
#include "game/events/EventHandle.h"

struct EventData {
  EventData(int32_t key, EventHandle handle) : m_key(key), m_handle(std::move(handle)) {}
  EventData(EEventType key, EventHandle handle) : EventData(static_cast<int32_t>(key), std::move(handle)) {}

  int32_t m_key;
  EventHandle m_handle;
};
