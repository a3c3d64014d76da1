// The enabled shots of the running runtime, in the order they were enabled; the brain asks it which
// shot should be live. A system of the runtime (see AddEngineSystems).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace engine {

class VirtualCameraBase;

class VirtualCameraRegistry final : public System {
 public:
  // Returns the shot's activation stamp (later is larger).
  uint64_t Enabled(VirtualCameraBase& shot);
  void Disabled(VirtualCameraBase& shot);
  // Highest priority, then most recently enabled, among enabled, unmanaged shots on active objects.
  VirtualCameraBase* Best() const;
  uint64_t NextStamp() { return ++stamp_; }

 private:
  std::vector<Ref<VirtualCameraBase>> shots_;
  uint64_t stamp_ = 0;
};

}  // namespace engine
