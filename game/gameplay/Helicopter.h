// Helicopter: the rescue flight that plays when the level is won. It appears at the destination +
// originOffset, flies to the hover point (destination + targetOffset) in 2 s, lowers its ladder,
// pulls every protagonist up to the hover point + protagonistMoveOffset while they shrink away
// (seconds 2 to 4), raises the ladder and flies off to destination + endOffset (seconds 4 to 8),
// dipping its nose 20 degrees over the first half second of that leg. The dip keeps the heading
// (the yaw) the level or prefab gave the helicopter: facing +z it ends at (20, 0, 0), turned to
// show its side to the win camera it ends at (20, heading, 0). Until the win it stays where the
// level put it (with hiddenUntilRescue, undrawn).
//
// Needs an Animator (controller "Helicopter", triggers "LadderDown" and "LadderUp") on the object
// or a child.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {
class Animator;
struct Quaternion;
}  // namespace engine
class IEvent;

class Helicopter : public engine::Component {
 public:
  // Timeline of the rescue, seconds.
  static constexpr float kArriveSeconds = 2.0f;
  static constexpr float kLiftSeconds = 2.0f;
  static constexpr float kLeaveSeconds = 4.0f;
  static constexpr float kTiltSeconds = 0.5f;
  static constexpr float kTiltDegrees = 20.0f;  // nose down, about the helicopter's own heading

  // World-space offsets from the destination.
  engine::Vector3 originOffset{20, 10, 0};
  engine::Vector3 targetOffset{0, 10, 0};
  engine::Vector3 endOffset{-30, 10, 30};
  engine::Vector3 protagonistMoveOffset{0, 1, 0};
  std::string flySound;  // as it sets off to the rescue
  // Not drawn until the rescue starts: parked out of sight it would still stretch the sun's shadow
  // map over its place (and show in a wide window's prepare shot).
  bool hiddenUntilRescue = false;
  engine::Ref<engine::Animator> animator;

  // Places the helicopter and starts the rescue sequence.
  void DoAnim();

  // The yaw, in degrees, of the direction `rotation` turns the nose (+z) to, seen from above.
  static float HeadingDegrees(const engine::Quaternion& rotation);

  void Describe(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 private:
  bool OnGameWin(IEvent& e);
  void Show(bool shown);
};
