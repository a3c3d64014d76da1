#include "game/gameplay/OverlayCameraSetter.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

BR_REGISTER_COMPONENT(OverlayCameraSetter);

void OverlayCameraSetter::Start() {
  engine::Camera* own = gameObject().GetComponent<engine::Camera>();
  if (!own) return;
  own->renderType = engine::CameraRenderType::Overlay;
  engine::Camera* main = engine::Camera::main();
  if (!main || main == own) return;
  // A scene reloaded with the same main camera must not stack the overlay twice.
  auto& stack = main->cameraStack;
  if (std::none_of(stack.begin(), stack.end(), [own](const engine::Ref<engine::Camera>& c) { return c.get() == own; }))
    stack.emplace_back(own);
}
