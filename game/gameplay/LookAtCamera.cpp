/*
 * Copies the main camera's rotation onto the object instead of aiming at the camera's position, so
 * objects sharing a camera stay parallel.
 */
#include "game/gameplay/LookAtCamera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

BR_REGISTER_COMPONENT(LookAtCamera);

void LookAtCamera::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("alwaysUpdate", alwaysUpdate);
}

void LookAtCamera::OnEnable() {
  mainCam = engine::Ref<engine::Camera>(engine::Camera::main());
  Face();
}

void LookAtCamera::LateUpdate() {
  if (alwaysUpdate) Face();
}

void LookAtCamera::Face() {
  // Without a camera the object keeps its current rotation.
  if (engine::Camera* cam = mainCam.get()) transform().set_rotation(cam->transform().rotation());
}
