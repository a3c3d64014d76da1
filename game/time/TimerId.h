// Utility::TimerId: the id a timer carries for the group operations (Timer::Kill(id), ...). Ids
// compare by value: numbers with numbers, texts with texts, enumerators with enumerators of the same
// type, and engine objects (the usual id: the component that started the timer) by identity.
// A default (or null) id is "none" and matches nothing.
#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>

#include "engine/core/Object.h"

namespace Utility {

class TimerId {
 public:
  TimerId() = default;
  TimerId(std::nullptr_t) {}
  template <std::integral I>
  requires(!std::same_as<I, bool>) TimerId(I v) : value_(static_cast<int64_t>(v)) {}
  template <class E>
  requires std::is_enum_v<E> TimerId(E e) : value_(Enumerator{std::type_index(typeid(E)), static_cast<int64_t>(e)}) {}
  TimerId(const char* s) : value_(std::string(s ? s : "")) {}
  TimerId(std::string s) : value_(std::move(s)) {}
  TimerId(std::string_view s) : value_(std::string(s)) {}
  TimerId(const engine::Object& o) : value_(ObjectKey{o.GetInstanceID()}) {}
  template <class O>
  requires std::derived_from<O, engine::Object> TimerId(const O* o) {
    if (o) value_ = ObjectKey{o->GetInstanceID()};
  }

  bool has_value() const { return !std::holds_alternative<std::monostate>(value_); }
  bool operator==(const TimerId&) const = default;

 private:
  struct ObjectKey {
    uint64_t instanceId;
    bool operator==(const ObjectKey&) const = default;
  };
  struct Enumerator {
    std::type_index type;
    int64_t value;
    bool operator==(const Enumerator&) const = default;
  };
  std::variant<std::monostate, int64_t, std::string, ObjectKey, Enumerator> value_;
};

}  // namespace Utility
