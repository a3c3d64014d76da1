/*
 * Drives the object's transform and Camera from the best virtual camera in the registry.
 * LateUpdate compares that shot with live_, starts a blend and tells the listeners when it
 * changed, or else advances the shot and the blend; then it writes the result through
 * ApplyToCamera. A blend runs from a fixed snapshot, from_, towards the live shot's current state.
 */
#include "engine/vcam/CameraBrain.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vcam/VirtualCameraRegistry.h"

namespace engine {

BR_REGISTER_COMPONENT(CameraBrain);

void CameraBrain::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("defaultBlend", defaultBlend);
  v("ignoreTimeScale", ignoreTimeScale);
}

int CameraBrain::AddCameraActivatedListener(ActivatedHandler handler) {
  // The id comes from a counter that only goes up, so removing one listener never frees an id for
  // another.
  listeners_.emplace_back(++nextListener_, std::move(handler));
  return nextListener_;
}

void CameraBrain::RemoveCameraActivatedListener(int id) {
  std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

CameraState CameraBrain::CurrentCameraState() const {
  CameraState s{transform().position(), transform().rotation(), {}};
  if (const Camera* cam = gameObject().GetComponent<Camera>()) {
    s.lens.fieldOfView = cam->fieldOfView;
    s.lens.orthographicSize = cam->orthographicSize;
    s.lens.nearClipPlane = cam->nearClipPlane;
    s.lens.farClipPlane = cam->farClipPlane;
  }
  return s;
}

void CameraBrain::ApplyToCamera(const CameraState& s) {
  transform().SetPositionAndRotation(s.position, s.rotation);
  if (Camera* cam = gameObject().GetComponent<Camera>()) {
    cam->fieldOfView = s.lens.fieldOfView;
    cam->orthographicSize = s.lens.orthographicSize;
    cam->nearClipPlane = s.lens.nearClipPlane;
    cam->farClipPlane = s.lens.farClipPlane;
    // Without an override the camera keeps its own projection mode.
    if (s.lens.modeOverride != LensModeOverride::None)
      cam->orthographic = s.lens.modeOverride == LensModeOverride::Orthographic;
  }
  state_ = s;
}

void CameraBrain::LateUpdate() {
  const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  VirtualCameraRegistry* registry = Runtime::TryGet<VirtualCameraRegistry>();
  VirtualCameraBase* best = registry ? registry->Best() : nullptr;
  VirtualCameraBase* outgoing = live_.get();

  if (best != outgoing) {
    live_ = Ref<VirtualCameraBase>(best);
    if (best) {
      // The first shot ever is cut to; later ones blend from wherever the camera is now, which
      // is also where an interrupted blend had got to.
      blending_ = hadLive_ && !defaultBlend.isCut();
      if (blending_) {
        // Taken before this frame's state is applied, so it holds what was last shown. blend_ is a
        // copy: editing defaultBlend later does not disturb a blend under way.
        from_ = CurrentCameraState();
        blend_ = defaultBlend;
        blendElapsed_ = 0;
      }
      hadLive_ = true;
      // The new shot is reset before listeners hear of it and before State is read below.
      // UpdateShot is not called on this frame, so a blend starts at weight 0 and the picture does
      // not jump.
      best->OnBecameLive();
    } else {
      // hadLive_ stays set, so a shot that appears after a gap is blended to as well.
      blending_ = false;
    }
    auto listeners = listeners_;  // a listener may remove itself
    for (auto& [id, fn] : listeners)
      if (fn) fn(best, outgoing);
  } else if (best) {
    best->UpdateShot(dt);
    if (blending_) {
      blendElapsed_ += dt;
      // The blend ends on the frame its time is reached (float steps must not cost a frame).
      if (blendElapsed_ + 1e-5f >= blend_.time) blending_ = false;
    }
  }

  // With no shot to follow, the camera stays where it was left.
  if (!best) return;
  // Read anew each frame, so the blend follows a shot that is itself moving.
  CameraState target = best->State();
  ApplyToCamera(blending_ ? CameraState::Lerp(from_, target, blend_.Weight(blendElapsed_)) : target);
}

}  // namespace engine
