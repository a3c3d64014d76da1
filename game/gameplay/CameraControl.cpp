/*
 * Turns the playing, win and lose events into a shot switch followed by a projection transition.
 * The start path chains two timers: startHold_ waits out the first entry, then transition_ blends
 * the matrix and finally calls the waiting handlers. Win and lose cancel the first timer and take
 * over the second. CameraProjectionTransition toggles the projection mode instead of setting a
 * named one, so its outcome depends on the mode the camera is in, or was heading for, when it is
 * called.
 */
#include "game/gameplay/CameraControl.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/Camera.h"
#include "engine/vcam/BlendListCamera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/events/EventHandle.h"
#include "game/events/EventManager.h"
#include "game/logging/Debugger.h"
#include "game/time/Timer.h"
#include "game/time/TimerExtensions.h"

BR_REGISTER_COMPONENT(CameraControl);

void CameraControl::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("brain", brain);
  v("cm_Prepare", cm_Prepare);
  v("cm_Start", cm_Start);
  v("cm_Win", cm_Win);
  v("cm_Lose", cm_Lose);
  v("changeStartCameraDuration", changeStartCameraDuration);
  v("changeWinCameraDuration", changeWinCameraDuration);
  v("changeLoseCameraDuration", changeLoseCameraDuration);
  v("OrthographicSize", OrthographicSize);
}

// Makes the prepare shot live before this component listens to any event, as the listeners are
// added only in Start.
void CameraControl::Awake() { ShowOnly(cm_Prepare.get()); }

void CameraControl::Start() {
  EventManager& events = EventManager::Instance();
  events.AddListener(EEventType::Game_Playing, EventHandle::Bind(this, &CameraControl::OnGamePlaying), gameObject());
  events.AddListener(EEventType::Game_Win, EventHandle::Bind(this, &CameraControl::OnGameWin), gameObject());
  events.AddListener(EEventType::Game_Lose, EventHandle::Bind(this, &CameraControl::OnGameLose), gameObject());
}

void CameraControl::OnDestroy() {
  // The blocks of the next level register afresh; old handlers must not carry over.
  onStartCameraChangeComplete.Clear();
}

bool CameraControl::OnGamePlaying(IEvent&) {
  ChangeStartCamera(changeStartCameraDuration);
  return true;
}

bool CameraControl::OnGameWin(IEvent&) {
  ChangeWinCamera(changeWinCameraDuration);
  return true;
}

bool CameraControl::OnGameLose(IEvent&) {
  ChangeLoseCamera(changeLoseCameraDuration);
  return true;
}

// Falls back to the main camera also when the brain exists but its object carries no Camera.
engine::Camera* CameraControl::MainCamera() const {
  if (engine::CameraBrain* b = brain.get())
    if (engine::Camera* cam = b->gameObject().GetComponent<engine::Camera>()) return cam;
  return engine::Camera::main();
}

// With a null `live`, all assigned shots end up disabled.
void CameraControl::ShowOnly(engine::Component* live) {
  engine::Component* shots[] = {cm_Prepare.get(), cm_Start.get(), cm_Win.get(), cm_Lose.get()};
  // Disable first: a shot counts as most recent when enabled, and the live one must win ties.
  for (engine::Component* shot : shots)
    if (shot && shot != live) shot->set_enabled(false);
  if (live) live->set_enabled(true);
}

// Cancels only the hold; a projection transition already running is left for
// CameraProjectionTransition to take over.
void CameraControl::StopStartSequence() {
  if (startHold_) startHold_->Kill();
  startHold_.reset();
}

void CameraControl::ChangeStartCamera(float blendTime) {
  if (engine::CameraBrain* b = brain.get()) b->defaultBlend.time = blendTime;
  ShowOnly(cm_Start.get());
  StopStartSequence();

  engine::BlendListCamera* list = cm_Start.get();
  // A missing or empty list gives a hold of 0, and the timer callback then reports the problem and
  // carries on.
  const float hold = list && !list->instructions.empty() ? list->instructions[0].hold : 0.0f;
  startHold_ = TimerExtensions::StartTimer(*this, hold, [this] {
    // The hold has fired, so its handle is dropped and a later StopStartSequence finds nothing to
    // kill.
    startHold_.reset();
    float duration = 0;
    engine::BlendListCamera* list = cm_Start.get();
    if (list && list->instructions.size() >= 2) {
      auto& playing = list->instructions[1];
      // Gives the playing shot the same size the projection transition uses, so that both agree.
      if (engine::VirtualCamera* shot = playing.camera.get()) shot->lens.orthographicSize = OrthographicSize;
      // Matches the projection change to the shot's own blend, with a cut taking no time.
      duration = playing.blend.isCut() ? 0.0f : playing.blend.time;
    } else {
      // Without a playing shot there is nothing to blend over; the blocks must still be released.
      Tov::Debugger::LogError("[Tovka] cm_Start needs two entries (the hold and the playing shot)");
    }
    engine::Camera* cam = MainCamera();
    if (!cam) {
      Tov::Debugger::LogError("[Tovka] no main camera for the start sequence");
      // Without a camera no transition would ever end, so the handlers are called right away.
      onStartCameraChangeComplete.Invoke();
      return;
    }
    // The handlers present now are the ones called at the end.
    StaticEvent handlers = onStartCameraChangeComplete;
    // The copy has its own entries: removing a handler from the static event after this point no
    // longer stops it, though a dead owner still does. The lambda is mutable because Invoke prunes
    // the copy.
    CameraProjectionTransition(*cam, duration, OrthographicSize, [handlers]() mutable { handlers.Invoke(); });
  });
}

void CameraControl::ChangeWinCamera(float blendTime) {
  if (engine::CameraBrain* b = brain.get()) b->defaultBlend.time = blendTime;
  ShowOnly(cm_Win.get());
  StopStartSequence();
  if (engine::Camera* cam = MainCamera()) CameraProjectionTransition(*cam, blendTime, OrthographicSize);
}

void CameraControl::ChangeLoseCamera(float blendTime) {
  if (engine::CameraBrain* b = brain.get()) b->defaultBlend.time = blendTime;
  ShowOnly(cm_Lose.get());
  StopStartSequence();
  if (engine::Camera* cam = MainCamera()) CameraProjectionTransition(*cam, blendTime, OrthographicSize);
}

bool CameraControl::IsTransitioning() const { return transition_ && !transition_->IsDone(); }

engine::Matrix4x4 CameraControl::MatrixLerp(const engine::Matrix4x4& from, const engine::Matrix4x4& to, float t) {
  // Clamping lets a late last tick overshoot the duration without passing `to`.
  t = std::clamp(t, 0.0f, 1.0f);
  engine::Matrix4x4 out;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) out(row, col) = from(row, col) + (to(row, col) - from(row, col)) * t;
  return out;
}

void CameraControl::CameraProjectionTransition(engine::Camera& camera, float duration, float orthographicSize,
                                               std::function<void()> callback) {
  if (IsTransitioning()) {
    // Take over from where the running one has got to; its end (and callback) never comes.
    transition_->Kill();
    // Sets the mode the killed transition would have ended in, so the code below toggles from
    // there. If a move from perspective to orthographic is cut short, the camera counts as
    // orthographic and the new transition heads back to perspective.
    if (engine::Camera* running = transitionCamera_.get()) running->orthographic = transitionToOrthographic_;
  }
  transition_.reset();

  const bool wasOrthographic = camera.orthographic;
  camera.orthographicSize = orthographicSize;
  const engine::Matrix4x4 from = camera.projectionMatrix();
  // Flips the mode just long enough to compute the target matrix; the real switch waits for the
  // end of the transition.
  camera.orthographic = !wasOrthographic;
  const engine::Matrix4x4 to = camera.CalculateProjectionMatrix();
  camera.orthographic = wasOrthographic;

  transitionCamera_ = engine::Ref<engine::Camera>(camera);
  transitionToOrthographic_ = !wasOrthographic;
  // Shared so the tick callback can replace a zero duration. With 0, the first tick divides 1 by 1
  // and shows `to` at once; with 2, an elapsed 0.5 gives t = 0.25.
  auto stored = std::make_shared<float>(duration);
  engine::Ref<engine::Camera> target(camera);
  transition_ = TimerExtensions::StartTimer(
      *this, duration,
      [target, wasOrthographic, callback = std::move(callback)] {
        if (engine::Camera* cam = target.get()) {
          // The mode must change before the matrix is reset, so the camera's own matrix is already
          // the target one. The callback comes last and runs even if the camera is gone.
          cam->orthographic = !wasOrthographic;
          cam->ResetProjectionMatrix();
        }
        if (callback) callback();
      },
      [target, from, to, stored](float elapsed) {
        if (*stored == 0) {
          *stored = 1;
          elapsed = 1;
        }
        if (engine::Camera* cam = target.get()) cam->set_projectionMatrix(MatrixLerp(from, to, elapsed / *stored));
      });
}
