/*
 * Keeps entries in the order they were added, under ids that only rise, and has Invoke walk a copy
 * while the live list decides whether each copied entry may still run. Entries of dead owners stay
 * stored until the next Invoke, so Count filters them out itself.
 */
#include "game/events/StaticEvent.h"

#include <algorithm>
#include <exception>
#include <string>

#include "game/logging/Debugger.h"

StaticEvent::Id StaticEvent::Add(Handler handler) {
  if (!handler) return 0;
  Entry e;
  e.id = next_++;
  e.handler = std::move(handler);
  entries_.push_back(std::move(e));
  return entries_.back().id;
}

StaticEvent::Id StaticEvent::Add(const engine::Object* owner, Handler handler) {
  if (!handler || !owner) return 0;
  Entry e;
  e.id = next_++;
  // Marks that an owner existed, since an empty reference alone could not tell a dead owner from
  // an entry added without one.
  e.owned = true;
  e.owner = engine::Ref<const engine::Object>(owner);
  e.handler = std::move(handler);
  entries_.push_back(std::move(e));
  return entries_.back().id;
}

bool StaticEvent::Remove(Id id) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

void StaticEvent::Invoke() {
  std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner; });
  const std::vector<Entry> snapshot = entries_;
  for (const Entry& e : snapshot) {
    // A handler run earlier in this pass may have removed this one or freed its owner.
    if (e.owned && !e.owner) continue;
    // If A removes B, B's id is gone from entries_ and its copy is skipped; a handler A adds waits
    // for the next Invoke.
    if (std::none_of(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == e.id; })) continue;
    try {
      e.handler();
    } catch (const std::exception& ex) {
      Tov::Debugger::LogError(std::string("Exception in static event handler: ") + ex.what());
    }
  }
}

std::size_t StaticEvent::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.owned || e.owner; }));
}
