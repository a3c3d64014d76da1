// GameEvent: the event the game raises, keyed by an integer or an EEventType, with up to two
// parameters (absent ones are empty).
#pragma once
#include <any>
#include <cstdint>

#include "game/events/EEventType.h"
#include "game/events/IEvent.h"

class GameEvent : public IEvent {
 public:
  explicit GameEvent(int32_t key) : m_key(key) {}
  explicit GameEvent(EEventType key) : m_key(static_cast<int32_t>(key)) {}
  GameEvent(int32_t key, std::any p1) : m_key(key), m_param1(std::move(p1)) {}
  GameEvent(EEventType key, std::any p1) : GameEvent(static_cast<int32_t>(key), std::move(p1)) {}
  GameEvent(int32_t key, std::any p1, std::any p2) : m_key(key), m_param1(std::move(p1)), m_param2(std::move(p2)) {}
  GameEvent(EEventType key, std::any p1, std::any p2)
      : GameEvent(static_cast<int32_t>(key), std::move(p1), std::move(p2)) {}

  int32_t GetKey() const override { return m_key; }
  const std::any& GetParam1() const override { return m_param1; }
  const std::any& GetParam2() const override { return m_param2; }

 private:
  int32_t m_key;
  std::any m_param1;
  std::any m_param2;
};
