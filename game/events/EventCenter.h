// Utility::EventCenter: a light event table beside the EventManager. Each key — a text, or an
// enumerator of any enumeration (type and value: Color::Red and Size::Small with the same number are
// two keys) — holds one multicast handler of one signature, fixed by the first registration: without
// argument (EventHandle<>) or with one T (EventHandle<T>). Dispatching calls the key's handlers at once,
// in registration order.
//
//   EventCenter::Register<float>("CountDown", EventHandle<float>::Bind(this, &UIGameMain::OnCountDown));
//   EventCenter::Dispatch<float>("CountDown", 3.0f);
//   EventCenter::UnRegister("CountDown");   // the registrant removes its key when it is destroyed
//
// A registration or removal with another signature throws EventSignatureMismatchException and leaves
// the table as it was; any failure inside Dispatch throws EventDispatchException carrying the first
// failure's text, and the handlers after a failing one are not called. The tables live for the whole
// run. Main thread only.
#pragma once
#include <any>
#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "game/events/EventCenterExceptions.h"
#include "game/events/EventCenterHandle.h"

namespace Utility {

template <class E>
concept EventEnum = std::is_enum_v<E>;

class EventCenter {
 public:
  // An enumeration key: its type and its value.
  struct EnumKey {
    std::type_index type;
    int64_t value;
    auto operator<=>(const EnumKey&) const = default;
  };

  // --- text keys ---
  static void Register(const std::string& key, EventHandle<> handle) { Add(Strings(), key, std::move(handle)); }
  template <class T>
  static void Register(const std::string& key, EventHandle<T> handle) {
    Add(Strings(), key, std::move(handle));
  }
  static void UnRegister(const std::string& key, const EventHandle<>& handle) { Remove(Strings(), key, handle); }
  template <class T>
  static void UnRegister(const std::string& key, const EventHandle<T>& handle) {
    Remove(Strings(), key, handle);
  }
  // The key with all its handlers, whatever they are.
  static void UnRegister(const std::string& key) { Strings().erase(key); }
  static void Dispatch(const std::string& key) { Call<>(Strings(), key); }
  template <class T>
  static void Dispatch(const std::string& key, T args) {
    Call<T>(Strings(), key, std::move(args));
  }

  // --- enumeration keys ---
  template <EventEnum E>
  static void Register(E key, EventHandle<> handle) {
    Add(Enums(), KeyOf(key), std::move(handle));
  }
  template <class T, EventEnum E>
  static void Register(E key, EventHandle<T> handle) {
    Add(Enums(), KeyOf(key), std::move(handle));
  }
  template <EventEnum E>
  static void UnRegister(E key, const EventHandle<>& handle) {
    Remove(Enums(), KeyOf(key), handle);
  }
  template <class T, EventEnum E>
  static void UnRegister(E key, const EventHandle<T>& handle) {
    Remove(Enums(), KeyOf(key), handle);
  }
  template <EventEnum E>
  static void UnRegister(E key) {
    Enums().erase(KeyOf(key));
  }
  template <EventEnum E>
  static void Dispatch(E key) {
    Call<>(Enums(), KeyOf(key));
  }
  template <class T, EventEnum E>
  static void Dispatch(E key, T args) {
    Call<T>(Enums(), KeyOf(key), std::move(args));
  }

  // For tests and debugging: whether a key is present, and how many handlers it holds (0 for none).
  static bool Contains(const std::string& key) { return Strings().count(key) != 0; }
  template <EventEnum E>
  static bool Contains(E key) {
    return Enums().count(KeyOf(key)) != 0;
  }

 private:
  // A key's value: empty for none, else an EventHandle<> or an EventHandle<T>.
  using StringTable = std::unordered_map<std::string, std::any>;
  using EnumTable = std::map<EnumKey, std::any>;

  static StringTable& Strings();
  static EnumTable& Enums();
  static void ResetForTests();

  template <EventEnum E>
  static EnumKey KeyOf(E key) {
    return {std::type_index(typeid(E)), static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(key))};
  }

  template <class Table, class Key, class Handle>
  static void Add(Table& table, const Key& key, Handle handle) {
    auto it = table.find(key);
    if (it == table.end() || !it->second.has_value()) {
      table[key] = handle ? std::any(std::move(handle)) : std::any();
      return;
    }
    auto* held = std::any_cast<Handle>(&it->second);
    if (!held) throw EventSignatureMismatchException();
    *held += handle;
  }

  template <class Table, class Key, class Handle>
  static void Remove(Table& table, const Key& key, const Handle& handle) {
    auto it = table.find(key);
    if (it == table.end()) return;
    auto* held = std::any_cast<Handle>(&it->second);
    if (!held) throw EventSignatureMismatchException();
    *held -= handle;
    if (!*held) table.erase(it);
  }

  template <class... Args, class Table, class Key>
  static void Call(Table& table, const Key& key, Args... args) {
    auto it = table.find(key);
    if (it == table.end()) return;
    try {
      if (!it->second.has_value()) throw NoHandler();
      auto* held = std::any_cast<EventHandle<Args...>>(&it->second);
      if (!held) throw EventSignatureMismatchException();
      const EventHandle<Args...> handlers = *held;  // handlers may change the table
      handlers(std::move(args)...);
    } catch (...) {
      throw EventDispatchException(FailureText(std::current_exception()), std::current_exception());
    }
  }

  struct NoHandler : std::logic_error {
    NoHandler() : std::logic_error("the key holds no handler") {}
  };
  static std::string FailureText(const std::exception_ptr& failure);
};

}  // namespace Utility
