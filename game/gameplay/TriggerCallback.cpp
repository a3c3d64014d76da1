#include "game/gameplay/TriggerCallback.h"

#include "engine/core/ComponentRegistry.h"

BR_REGISTER_COMPONENT(TriggerCallback);

void TriggerCallback::Invoke(const std::vector<Callback>& callbacks, engine::Collider& other) {
  // A copy, so that a callback may add callbacks without invalidating the walk.
  const std::vector<Callback> snapshot = callbacks;
  for (const Callback& callback : snapshot)
    if (callback) callback(other);
}
