/*
 * Keeps weak spots out of the shot list as shots come and go, and searches it for the one to go
 * live.
 */
#include "engine/vcam/VirtualCameraRegistry.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/vcam/VirtualCameraBase.h"

namespace engine {

uint64_t VirtualCameraRegistry::Enabled(VirtualCameraBase& shot) {
  // Removing first keeps a single entry for a shot that is enabled twice.
  Disabled(shot);
  shots_.emplace_back(shot);
  return NextStamp();
}

void VirtualCameraRegistry::Disabled(VirtualCameraBase& shot) {
  // Also sweeps out references that have gone null.
  std::erase_if(shots_, [&](const Ref<VirtualCameraBase>& r) { return !r || r.get() == &shot; });
}

VirtualCameraBase* VirtualCameraRegistry::Best() const {
  VirtualCameraBase* best = nullptr;
  for (const auto& ref : shots_) {
    VirtualCameraBase* s = ref.get();
    if (!s || s->IsDestroyPending() || !s->isActiveAndEnabled() || s->IsManaged()) continue;
    // Priorities 10, 20, 20 with stamps 9, 4, 6 pick the third.
    if (!best || s->priority > best->priority ||
        (s->priority == best->priority && s->activationOrder() > best->activationOrder()))
      best = s;
  }
  return best;
}

}  // namespace engine
