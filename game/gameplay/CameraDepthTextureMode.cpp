#include "game/gameplay/CameraDepthTextureMode.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

BR_REGISTER_COMPONENT(CameraDepthTextureMode);

void CameraDepthTextureMode::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("depthTextureMode", depthTextureMode);
}

void CameraDepthTextureMode::Apply() {
  if (auto* cam = gameObject().GetComponent<engine::Camera>()) {
    cam->depthTextureMode = depthTextureMode;
    return;
  }
  // The engine's warning: a misplaced component must show even with the game's warnings off.
  engine::Debug::LogWarning("CameraDepthTextureMode on \"" + gameObject().name() + "\" has no camera");
}
