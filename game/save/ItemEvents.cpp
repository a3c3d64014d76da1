/*
 * Keeps one process-wide listener and calls it directly from Raise; while it is empty, raised
 * events are dropped.
 */
#include "game/save/ItemEvents.h"

namespace ItemEvents {
namespace {

Listener& CurrentListener() {
  static Listener listener;
  return listener;
}

}  // namespace

void SetListener(Listener listener) { CurrentListener() = std::move(listener); }

void Raise(int32_t key, int32_t newCount, int32_t amount) {
  if (const Listener& listener = CurrentListener()) listener(key, newCount, amount);
}

}  // namespace ItemEvents
