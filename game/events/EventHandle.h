// EventHandle: an event handler — a callable taking the event and returning a bool (the bus ignores
// the result) — with an identity, so that DetachListener can find "the same handler" again:
//
//   EventHandle::Bind(this, &UIGameWin::OnWin)   same method on the same object = same handler
//   EventHandle(&FreeFunction)                   same function = same handler (also a lambda
//                                                without captures: it is a function)
//   EventHandle::WithKey("hud.coins", lambda)    same key = same handler
//   EventHandle(capturingLambda)                 unique: only its own copies are the same handler
//
// A handler bound to a component (or any engine object) holds it weakly: once the component is
// freed the handler does nothing and returns false, rather than call into freed memory.
// A default-constructed handle is absent (the bus refuses it).
#pragma once
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/events/HandlerIdentity.h"
#include "game/events/IEvent.h"

class EventHandle {
 public:
  using Fn = std::function<bool(IEvent&)>;

  EventHandle() = default;
  EventHandle(std::nullptr_t) {}
  // A free function: its address is its identity.
  EventHandle(bool (*fn)(IEvent&)) {
    if (!fn) return;
    fn_ = fn;
    identity_.method = "fn:" + Identity::Bytes(fn);
  }
  // Any other callable: a lambda without captures is a function; anything else gets a fresh
  // identity, shared by copies of this handle only.
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, EventHandle> && std::is_invocable_r_v<bool, F&, IEvent&>)
      EventHandle(F&& fn) {
    if constexpr (std::is_convertible_v<F, bool (*)(IEvent&)>) {
      *this = EventHandle(static_cast<bool (*)(IEvent&)>(fn));
    } else {
      fn_ = std::forward<F>(fn);
      identity_.method = "unique:" + std::to_string(Identity::NextUnique());
    }
  }

  template <class C, class M>
  static EventHandle Bind(C* target, M method) {
    static_assert(std::is_member_function_pointer_v<M>, "Bind takes a member function");
    EventHandle h;
    if (!target || !method) return h;
    if constexpr (std::is_base_of_v<engine::Object, C>) {
      engine::Ref<C> weak(target);
      h.fn_ = [weak, method](IEvent& e) -> bool {
        C* live = weak.get();
        return live ? static_cast<bool>((live->*method)(e)) : false;
      };
    } else {
      h.fn_ = [target, method](IEvent& e) -> bool { return static_cast<bool>((target->*method)(e)); };
    }
    h.identity_.target = static_cast<const void*>(target);
    h.identity_.method = std::string(typeid(M).name()) + ":" + Identity::Bytes(method);
    return h;
  }
  static EventHandle WithKey(std::string_view key, Fn fn) {
    EventHandle h;
    if (!fn) return h;
    h.fn_ = std::move(fn);
    h.identity_.method = "key:" + std::string(key);
    return h;
  }

  explicit operator bool() const { return static_cast<bool>(fn_); }
  bool operator()(IEvent& e) const { return fn_(e); }
  // The same handler: same method on the same target, same function, or same key.
  bool operator==(const EventHandle& other) const {
    return static_cast<bool>(fn_) && static_cast<bool>(other.fn_) && identity_ == other.identity_;
  }

 private:
  using Identity = Tov::HandlerIdentity;

  Fn fn_;
  Identity identity_;
};
