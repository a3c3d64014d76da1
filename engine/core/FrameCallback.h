// FrameCallback: the component callbacks the runtime walks its live components for, every frame or
// fixed step. Each has its own list of the live components whose type overrides it
// (Component::frameCallbacks()), so that a pass visits no component whose callback is the base's
// empty one.
#pragma once
#include <cstdint>

namespace engine {

enum FrameCallback : uint8_t {
  kFixedUpdateCallback,
  kUpdateCallback,
  kLateUpdateCallback,
  kGUICallback,
  kFrameCallbackCount,
};
inline constexpr uint8_t kAllFrameCallbacks = (1u << kFrameCallbackCount) - 1;

}  // namespace engine
