/*
 * Holds the two handler tables behind the templates of EventCenter and turns a caught failure into
 * text. Each table is created on first use, which also registers one shared reset that empties
 * both.
 */
#include "game/events/EventCenter.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "game/singletons/TestReset.h"
#include "game/singletons/TypeName.h"

namespace Utility {
namespace {
// The static initializer runs once, so whichever table is touched first registers the reset and
// later calls do nothing.
void RegisterReset(void (*reset)()) {
  static const bool registered = (Tov::TestReset::Register(reset), true);
  (void)registered;
}
}  // namespace

EventCenter::StringTable& EventCenter::Strings() {
  static StringTable table;
  RegisterReset(&ResetForTests);
  return table;
}

EventCenter::EnumTable& EventCenter::Enums() {
  static EnumTable table;
  RegisterReset(&ResetForTests);
  return table;
}

void EventCenter::ResetForTests() {
  Strings().clear();
  Enums().clear();
}

std::string EventCenter::FailureText(const std::exception_ptr& failure) {
  std::string text;
  try {
    // Rethrowing is the way to reach the type and message behind an exception_ptr.
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    text = Tov::FullTypeName(typeid(e)) + ": " + e.what();
  } catch (...) {
    text = "unknown exception";
  }
  // C++ keeps no stack with an exception: this is where dispatching caught it.
  return text + "\n" + engine::Debug::StackTrace(2);
}

}  // namespace Utility
