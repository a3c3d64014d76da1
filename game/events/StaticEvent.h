// StaticEvent: a multicast event without arguments, meant to live as a static member of a class
// (DragObject::OnDown). Handlers are added and removed by the id Add returns; a handler may be
// tied to an owner object and is then skipped (and forgotten) once the owner is gone, so a
// component that forgets to remove itself never gets called after it was freed.
// Raising runs a snapshot of the handlers: a handler may add or remove handlers while it runs.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class StaticEvent {
 public:
  using Handler = std::function<void()>;
  using Id = std::uint64_t;  // 0 is never handed out

  Id Add(Handler handler);
  Id Add(const engine::Object* owner, Handler handler);
  // True if the id was registered.
  bool Remove(Id id);
  // Calls every live handler in the order they were added; a handler that throws is logged and
  // the others still run.
  void Invoke();
  void Clear() { entries_.clear(); }
  // Handlers whose owner (if any) is still alive.
  std::size_t Count() const;

 private:
  struct Entry {
    Id id = 0;
    bool owned = false;
    engine::Ref<const engine::Object> owner;
    Handler handler;
  };
  std::vector<Entry> entries_;
  Id next_ = 1;
};
