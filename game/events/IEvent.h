// IEvent: what travels on the event bus — an integer key and two parameters of any type. An empty
// std::any is "no parameter"; receivers read a parameter with std::any_cast (see EEventType.h for the
// types each of the game's keys carries).
#pragma once
#include <any>
#include <cstdint>

class IEvent {
 public:
  virtual ~IEvent() = default;
  virtual int32_t GetKey() const = 0;
  virtual const std::any& GetParam1() const = 0;
  virtual const std::any& GetParam2() const = 0;
};
