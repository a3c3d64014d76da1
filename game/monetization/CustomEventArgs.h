// One key/value parameter of an analytics custom event. The value is absent, a text, an integer or an
// item record; services that take a dictionary get the values with these types kept.
#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "game/save/ObjItem.h"

class CustomEventArgs {
 public:
  using Value = std::variant<std::monostate, std::string, int64_t, ObjItem>;

  std::string m_evtKey;
  Value m_evtValue;

  CustomEventArgs() = default;
  CustomEventArgs(std::string key, Value value) : m_evtKey(std::move(key)), m_evtValue(std::move(value)) {}
  CustomEventArgs(std::string key, const char* value) : m_evtKey(std::move(key)), m_evtValue(std::string(value)) {}
  CustomEventArgs(std::string key, int32_t value) : m_evtKey(std::move(key)), m_evtValue(int64_t{value}) {}

  // The value as text; empty for an absent value, an item as {"itemID":..,"count":..}.
  static std::string ValueText(const Value& value);
  // "EventArg: Key = {key}   Value = {value}"
  std::string ToString() const;
};
