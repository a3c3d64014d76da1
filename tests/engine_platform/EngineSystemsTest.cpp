// Every runtime that runs the engine gets the same systems, all at once.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PointerEvents.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/vcam/VirtualCameraRegistry.h"

using namespace engine;

namespace {
// Adds 1 for each listed type the current runtime has. The fold has no starting value, so an empty
// list does not compile.
template <class... S>
int Found() {
  return ((Runtime::TryGet<S>() != nullptr ? 1 : 0) + ...);
}
// Must equal the number of types listed in FoundEngineSystems; a system added to one has to be
// added to the other.
constexpr int kEngineSystems = 11;
int FoundEngineSystems() {
  return Found<InputScript, InputSystem, SceneManager, Renderer, UiSystem, VirtualCameraRegistry, PhysicsWorld,
               PointerEvents, NavMeshWorld, AnimatorSystem, TweenSystem>();
}
}  // namespace

TEST(EngineSystems, AreAllThereAfterOneCallAndASecondCallIsRefused) {
  Debug::SetConsoleEcho(false);
  Runtime rt({});
  // A bare runtime has none of them, so the count below comes from AddEngineSystems alone.
  EXPECT_EQ(FoundEngineSystems(), 0);
  AddEngineSystems(rt);
  EXPECT_EQ(FoundEngineSystems(), kEngineSystems);
  EXPECT_THROW(AddEngineSystems(rt), std::logic_error);
  // Counted again to show that the refused call removed nothing.
  EXPECT_EQ(FoundEngineSystems(), kEngineSystems);
  // The echo setting is not tied to the runtime, so it is turned back on for the tests that
  // follow.
  Debug::SetConsoleEcho(true);
}
