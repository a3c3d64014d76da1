// Utility::EventHandle<> and Utility::EventHandle<T>: the event center's handler values — multicast
// callables without result, taking nothing or one T. One value holds several handlers, called in
// the order they were combined (+=); -= takes out the last occurrence of the other value's handlers
// (one handler, or a run of them as they were combined); a value without handlers is none.
//
// Handlers have an identity so that removal finds "the same handler" again:
//   EventHandle<float>(&OnCountDown)                  same function (a lambda without captures too)
//   EventHandle<float>::Bind(this, &UIMain::OnCount)  same method on the same object
//   EventHandle<float>::WithKey("hud", lambda)        same key
//   EventHandle<float>(capturingLambda)               unique: only its own copies are the same
// A handler bound to a component (any engine::Object) holds it weakly and does nothing once it has
// been freed: the event center's registrations are not tied to scene objects, and a component that
// forgot to unregister must not be called after its end.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/events/HandlerIdentity.h"

namespace Utility {

template <class... Args>
class EventHandle {
  static_assert(sizeof...(Args) <= 1, "an event handler takes no argument or one");

 public:
  using Fn = std::function<void(Args...)>;

  EventHandle() = default;
  EventHandle(std::nullptr_t) {}
  EventHandle(void (*fn)(Args...)) {
    if (fn) Push(Fn(fn), {nullptr, "fn:" + Identity::Bytes(fn)});
  }
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, EventHandle> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
           std::is_invocable_v<F&, Args...>) EventHandle(F&& fn) {
    if constexpr (std::is_convertible_v<F, void (*)(Args...)>) {
      *this = EventHandle(static_cast<void (*)(Args...)>(fn));
    } else {
      Fn f(std::forward<F>(fn));
      if (f) Push(std::move(f), {nullptr, "unique:" + std::to_string(Identity::NextUnique())});
    }
  }

  template <class C, class M>
  static EventHandle Bind(C* target, M method) {
    static_assert(std::is_member_function_pointer_v<M>, "Bind takes a member function");
    EventHandle h;
    if (!target || !method) return h;
    Fn f;
    if constexpr (std::is_base_of_v<engine::Object, C>) {
      engine::Ref<C> weak(target);
      f = [weak, method](Args... args) {
        if (C* live = weak.get()) (live->*method)(std::forward<Args>(args)...);
      };
    } else {
      f = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
    }
    h.Push(std::move(f),
           {static_cast<const void*>(target), std::string(typeid(M).name()) + ":" + Identity::Bytes(method)});
    return h;
  }
  static EventHandle WithKey(std::string_view key, Fn fn) {
    EventHandle h;
    if (fn) h.Push(std::move(fn), {nullptr, "key:" + std::string(key)});
    return h;
  }

  explicit operator bool() const { return !calls_.empty(); }
  size_t size() const { return calls_.size(); }

  EventHandle& operator+=(const EventHandle& other) {
    calls_.insert(calls_.end(), other.calls_.begin(), other.calls_.end());
    return *this;
  }
  // Removes the last run of `other`'s handlers found here; nothing when there is none.
  EventHandle& operator-=(const EventHandle& other) {
    if (other.calls_.empty() || other.calls_.size() > calls_.size()) return *this;
    for (size_t start = calls_.size() - other.calls_.size() + 1; start-- > 0;) {
      if (std::equal(other.calls_.begin(), other.calls_.end(), calls_.begin() + static_cast<ptrdiff_t>(start),
                     [](const Call& a, const Call& b) { return a.id == b.id; })) {
        calls_.erase(calls_.begin() + static_cast<ptrdiff_t>(start),
                     calls_.begin() + static_cast<ptrdiff_t>(start + other.calls_.size()));
        break;
      }
    }
    return *this;
  }
  friend EventHandle operator+(EventHandle a, const EventHandle& b) { return a += b; }
  friend EventHandle operator-(EventHandle a, const EventHandle& b) { return a -= b; }
  // The same handlers in the same order.
  bool operator==(const EventHandle& other) const {
    return std::equal(calls_.begin(), calls_.end(), other.calls_.begin(), other.calls_.end(),
                      [](const Call& a, const Call& b) { return a.id == b.id; });
  }

  // Calls every handler in order, on a copy of the list (handlers may change this value meanwhile).
  // A handler that throws stops the call; the exception goes to the caller.
  void operator()(Args... args) const {
    const std::vector<Call> calls = calls_;
    for (const Call& c : calls) (*c.fn)(args...);
  }

 private:
  using Identity = Tov::HandlerIdentity;
  struct Call {
    std::shared_ptr<const Fn> fn;
    Identity id;
  };
  void Push(Fn fn, Identity id) { calls_.push_back({std::make_shared<const Fn>(std::move(fn)), std::move(id)}); }

  std::vector<Call> calls_;
};

}  // namespace Utility
