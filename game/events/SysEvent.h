// SysEvent: a system event keyed by its EEventType, with up to two parameters.
#pragma once
#include <any>
#include <cstdint>

#include "game/events/EEventType.h"
#include "game/events/IEvent.h"

// Exposes its type as an integer key and its parameters by const reference, so those references
// are valid only while the event lives. The one-argument constructor leaves both parameters as
// empty std::any values.
class SysEvent : public IEvent {
 public:
  explicit SysEvent(EEventType eventType) : m_eventType(eventType) {}
  SysEvent(EEventType eventType, std::any param1, std::any param2)
      : m_eventType(eventType), m_param1(std::move(param1)), m_param2(std::move(param2)) {}

  int32_t GetKey() const override { return static_cast<int32_t>(m_eventType); }
  const std::any& GetParam1() const override { return m_param1; }
  const std::any& GetParam2() const override { return m_param2; }

 private:
  EEventType m_eventType;
  std::any m_param1;
  std::any m_param2;
};
