/*
 * Renders an event parameter as text by trying the variant's alternatives in turn, so the integer
 * 5 becomes "5" and an ObjItem a small JSON object.
 */
#include "game/monetization/CustomEventArgs.h"

std::string CustomEventArgs::ValueText(const Value& value) {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  if (auto* item = std::get_if<ObjItem>(&value))
    return "{\"itemID\":" + std::to_string(item->itemID) + ",\"count\":" + std::to_string(item->count) + "}";
  // An absent value ends here, as would an alternative newly added to Value.
  return {};
}

std::string CustomEventArgs::ToString() const {
  return "EventArg: Key = " + m_evtKey + "   Value = " + ValueText(m_evtValue);
}
