/*
 * Start records the placed position, and Update sets the position anew each frame from that record
 * and the pull-back StepBack computes. Because distances are measured from the recorded spot and
 * not the current one, a pull-back never feeds into the next. Without a main camera the shot is
 * left where it is.
 */
#include "game/gameplay/KeepBlocksInShot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/gameplay/DragObject.h"

BR_REGISTER_COMPONENT(KeepBlocksInShot);

void KeepBlocksInShot::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("margin", margin);
  v("bottomMargin", bottomMargin);
}

void KeepBlocksInShot::Start() { home_ = transform().position(); }

float KeepBlocksInShot::StepBack(float aspect) const {
  const engine::VirtualCamera* shot = gameObject().GetComponent<engine::VirtualCamera>();
  if (!shot || !(aspect > 0.0f)) return 0.0f;
  const float tanHalf = std::tan(shot->lens.fieldOfView * 0.5f * 3.14159265f / 180.0f);
  // The floor of 0.1 keeps the divisors above zero when a margin reaches a half or more; 0.03
  // leaves 0.94 of the half picture.
  const float sides = std::max(1.0f - 2.0f * margin, 0.1f) * tanHalf * aspect;
  const float top = std::max(1.0f - 2.0f * margin, 0.1f) * tanHalf;
  const float bottom = std::max(1.0f - 2.0f * bottomMargin, 0.1f) * tanHalf;
  const engine::Quaternion toView = engine::Quaternion::Inverse(transform().rotation());
  float back = 0.0f;
  for (const engine::Ref<DragObject>& block : DragObject::All()) {
    if (!block || !block->gameObject().activeInHierarchy()) continue;
    // The block's box is its object's unit cube, scaled.
    const engine::Matrix4x4 m = block->transform().localToWorldMatrix();
    for (int corner = 0; corner < 8; ++corner) {
      const engine::Vector3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
      const engine::Vector3 v = toView * (m.MultiplyPoint3x4(local) - home_);
      // Stepping back along the view adds to the depth alone: the depth each corner needs.
      const float need = std::max(std::fabs(v.x) / sides, v.y > 0 ? v.y / top : -v.y / bottom);
      // A corner with v.x 6, v.z 10 and sides 0.5 needs depth 12, so the shot backs up 2. Starting
      // from 0, it never moves forward.
      back = std::max(back, need - v.z);
    }
  }
  return back;
}

void KeepBlocksInShot::Update() {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  transform().set_position(home_ - transform().forward() * StepBack(cam->aspect()));
}
