// CameraControl: switches the level's shots on the game's state events — the prepare shot while the
// level waits, the start sequence when play begins, the win or lose shot at the end — and moves the
// main camera between perspective and orthographic projection by interpolating the projection
// matrix, so that the change of projection is a smooth move and not a jump.
//
// When the start sequence (its first entry's hold, then the projection transition over its second
// entry's blend) has finished, onStartCameraChangeComplete is called once; blocks wait on it before
// they can be dragged. The list is cleared when the controller is destroyed, so each level starts
// with an empty list.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"  // defines how Ref fields are described
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "game/events/StaticEvent.h"

namespace engine {
class Camera;
class CameraBrain;
class VirtualCamera;
class BlendListCamera;
}  // namespace engine

namespace Utility {
class Timer;
}

class EventHandle;
class IEvent;

class CameraControl final : public engine::Component {
 public:
  const char* TypeName() const override { return "CameraControl"; }

  engine::Ref<engine::CameraBrain> brain;
  engine::Ref<engine::VirtualCamera> cm_Prepare;
  engine::Ref<engine::BlendListCamera> cm_Start;  // entry 0: held while play begins; entry 1: the playing shot
  engine::Ref<engine::VirtualCamera> cm_Win;
  engine::Ref<engine::VirtualCamera> cm_Lose;
  float changeStartCameraDuration = 1.0f;
  float changeWinCameraDuration = 1.0f;
  float changeLoseCameraDuration = 0.0f;
  float OrthographicSize = 22.0f;

  // Add with onStartCameraChangeComplete.Add(this, handler) (dropped with its owner) or Add(handler);
  // remove with the returned id. The list is taken when the first entry's hold ends: handlers added
  // during the projection transition that follows wait for the next level.
  static inline StaticEvent onStartCameraChangeComplete;

  void ChangeStartCamera(float blendTime);
  // The end shots also stop a start sequence still running, so that it can neither switch the
  // projection after the level has ended nor release the blocks then.
  void ChangeWinCamera(float blendTime);
  void ChangeLoseCamera(float blendTime);

  // Moves `camera` into the other projection mode over `duration` seconds (0: on the next frame),
  // the orthographic side at `orthographicSize`, then calls `callback`. A transition still running
  // is taken over: the new one starts from the matrix shown now and heads for the mode opposite to
  // the one the old one was heading for; the old one's callback is dropped.
  void CameraProjectionTransition(engine::Camera& camera, float duration, float orthographicSize,
                                  std::function<void()> callback = {});
  // Row by row linear interpolation, t clamped to [0, 1].
  static engine::Matrix4x4 MatrixLerp(const engine::Matrix4x4& from, const engine::Matrix4x4& to, float t);

  // The transition running now, if any (tests and debugging).
  bool IsTransitioning() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Describe(engine::FieldVisitor& v) override;

 private:
  bool OnGamePlaying(IEvent& evt);
  bool OnGameWin(IEvent& evt);
  bool OnGameLose(IEvent& evt);
  // The camera the brain drives, else the main camera.
  engine::Camera* MainCamera() const;
  // Enables `live` and disables the other three shots.
  void ShowOnly(engine::Component* live);
  void StopStartSequence();

  std::shared_ptr<Utility::Timer> startHold_;
  std::shared_ptr<Utility::Timer> transition_;
  engine::Ref<engine::Camera> transitionCamera_;
  bool transitionToOrthographic_ = false;
};
