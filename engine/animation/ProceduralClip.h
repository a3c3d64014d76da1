// Procedural clips: small motions computed from time instead of keyframes (a walk's bob, a breath,
// a cheer, a fall, a ladder sliding out, a spinning rotor). A clip acts on the animator's own
// transform or on a named descendant ("target: Rotor"). Most clips return a pose offset that the
// Animator layers over whatever the transform's owner (navigation, tweens) writes; clips that own
// their target outright (the ladder) write it directly.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Transform;

// What a clip adds to its target's local pose: an offset, a rotation applied in the target's own
// frame, and a per-axis scale factor.
struct ClipPose {
  Vector3 offset;
  Quaternion rotation;
  Vector3 scale = Vector3::one();

  static ClipPose Blend(const ClipPose& a, const ClipPose& b, float weight);
  // Two clips on the same target add up.
  ClipPose& operator+=(const ClipPose& o);
};

struct ClipTime {
  float inState = 0;  // seconds since the state began (scaled by the animator's speed)
  float total = 0;    // seconds since the animator began: motions that must not restart on a change of state
};

class ProceduralClip {
 public:
  virtual ~ProceduralClip() = default;
  // "" for the animator's own transform, else a child path as Transform::Find takes it.
  const std::string& target() const { return target_; }
  // The state began; `target` is the resolved target (nullptr when it is missing).
  virtual void Enter(Transform* target) { (void)target; }
  virtual ClipPose Sample(ClipTime time, Transform* target) = 0;
  // Writes its target outright instead of returning an offset; such a clip stops at once when its
  // state is left (it is not faded out).
  virtual bool ownsTarget() const { return false; }

 protected:
  std::string target_;
  friend std::unique_ptr<ProceduralClip> MakeClip(const ClipDefinition&, std::string*);
};

// Reads a clip's settings by name with defaults, and refuses settings it does not know.
class ClipSettings {
 public:
  explicit ClipSettings(const ClipDefinition& definition) : definition_(definition) {}
  float Float(const char* key, float fallback);
  std::string Text(const char* key, std::string fallback);
  // "x", "y", "z" (optionally with a leading '-').
  Vector3 Axis(const char* key, Vector3 fallback);
  // Settings nobody asked for: typos in the file.
  std::vector<std::string> Unused() const;

 private:
  const ClipDefinition& definition_;
  std::map<std::string, bool> used_;
};

// The clip library. Null with `error` set for an unknown type or a bad setting.
std::unique_ptr<ProceduralClip> MakeClip(const ClipDefinition& definition, std::string* error = nullptr);
// Clip type names, for messages and documentation.
std::vector<std::string> ClipTypeNames();

}  // namespace engine
