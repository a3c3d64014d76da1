#include "engine/platform/EngineSystems.h"

#include <stdexcept>

#include "engine/animation/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PointerEvents.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Strings.h"
#include "engine/ui/UiSystem.h"
#include "engine/vcam/VirtualCameraRegistry.h"

namespace engine {

void AddEngineSystems(Runtime& runtime) {
  if (Runtime::TryGet<InputSystem>()) throw std::logic_error("AddEngineSystems: this runtime has its systems already");
  // Begin frame: the script queues input before input is applied.
  runtime.AddSystem<InputScript>();
  runtime.AddSystem<InputSystem>();
  // End frame: scene operations advance.
  runtime.AddSystem<SceneManager>();
  // Render: the widget layer after the renderer, so that it draws over the 3D view. Pre-update:
  // widgets take the pointer before pointer events over colliders look at it.
  runtime.AddSystem<Renderer>();
  runtime.AddSystem<UiSystem>();
  runtime.AddSystem<Strings>();  // no phase of its own: texts look their keys up as they are drawn
  runtime.AddSystem<VirtualCameraRegistry>();
  // Fixed step: physics, then trigger callbacks.
  runtime.AddSystem<PhysicsWorld>();
  runtime.AddSystem<PointerEvents>();
  // Update: agents move, then animators, then tweens.
  runtime.AddSystem<NavMeshWorld>();
  runtime.AddSystem<AnimatorSystem>();
  runtime.AddSystem<TweenSystem>();
  // Begin frame and while paused: the audio holds still with the game.
  runtime.AddSystem<AudioSystem>();
}

}  // namespace engine
