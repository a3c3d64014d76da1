// The built-in clip library. Each clip reads its settings once, when the controller is loaded (so
// that a typo fails the load), and is then sampled every frame of its state.
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/animation/AxisRotation.h"
#include "engine/animation/ProceduralClip.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Steps of a walk: the body rises on each step and rolls a little towards the leg it stands on.
class WalkBobClip final : public ProceduralClip {
 public:
  explicit WalkBobClip(ClipSettings& s)
      : height_(s.Float("height", 0.08f)), stepsPerSecond_(s.Float("frequency", 2.0f)), sway_(s.Float("sway", 3.0f)) {}
  ClipPose Sample(ClipTime t, Transform*) override {
    float phase = Mathf::PI * stepsPerSecond_ * t.inState;
    ClipPose p;
    p.offset.y = height_ * std::fabs(std::sin(phase));
    p.rotation = AboutUnitAxis(sway_ * std::sin(phase), Vector3::forward());
    return p;
  }

 private:
  float height_, stepsPerSecond_, sway_;
};

// Breathing while standing: the chest grows a little taller and narrower, and back.
class IdleBreatheClip final : public ProceduralClip {
 public:
  explicit IdleBreatheClip(ClipSettings& s)
      : amplitude_(s.Float("amplitude", 0.03f)), period_(std::max(0.01f, s.Float("period", 3.0f))) {}
  ClipPose Sample(ClipTime t, Transform*) override {
    float a = amplitude_ * std::sin(2 * Mathf::PI * t.inState / period_);
    ClipPose p;
    p.scale = {1 - a / 2, 1 + a, 1 - a / 2};
    return p;
  }

 private:
  float amplitude_, period_;
};

// Jumping for joy: parabolic hops, `count` of them (0: until the state ends).
class CheerClip final : public ProceduralClip {
 public:
  explicit CheerClip(ClipSettings& s)
      : height_(s.Float("height", 0.4f)),
        period_(std::max(0.01f, s.Float("period", 0.5f))),
        count_(static_cast<int>(s.Float("count", 0))) {}
  ClipPose Sample(ClipTime t, Transform*) override {
    ClipPose p;
    float hops = t.inState / period_;
    if (count_ > 0 && hops >= static_cast<float>(count_)) return p;
    float f = hops - std::floor(hops);
    p.offset.y = height_ * 4 * f * (1 - f);
    return p;
  }

 private:
  float height_, period_;
  int count_;
};

// Falling over: turns `angle` degrees about `axis`, accelerating like a fall, then stays down.
class FallOverClip final : public ProceduralClip {
 public:
  explicit FallOverClip(ClipSettings& s)
      : angle_(s.Float("angle", 90.0f)),
        duration_(s.Float("duration", 0.4f)),
        axis_(s.Axis("axis", Vector3::right())),
        sink_(s.Float("sink", 0.0f)) {}
  ClipPose Sample(ClipTime t, Transform*) override {
    float f = duration_ > 0 ? Mathf::Clamp01(t.inState / duration_) : 1.0f;
    f = f * f;
    ClipPose p;
    p.rotation = Quaternion::AngleAxis(angle_ * f, axis_);
    p.offset.y = -sink_ * f;
    return p;
  }

 private:
  float angle_, duration_;
  Vector3 axis_;
  float sink_;
};

// A ladder sliding out of (or back into) the helicopter: the target's scale along `axis` goes from
// wherever it is to `to`. The ladder belongs to this clip, so it is written outright, and it stays
// where the clip left it once the state ends.
class LadderClip final : public ProceduralClip {
 public:
  LadderClip(ClipSettings& s, float defaultTo) : to_(s.Float("to", defaultTo)), duration_(s.Float("duration", 1.0f)) {
    Vector3 a = s.Axis("axis", Vector3::up());
    axis_ = a.x != 0 ? 0 : (a.y != 0 ? 1 : 2);
  }
  bool ownsTarget() const override { return true; }
  void Enter(Transform* target) override {
    done_ = false;
    from_ = target ? target->localScale()[axis_] : to_;
  }
  ClipPose Sample(ClipTime t, Transform* target) override {
    if (target && !done_) {
      float f = duration_ > 0 ? Mathf::Clamp01(t.inState / duration_) : 1.0f;
      Vector3 scale = target->localScale();
      scale[axis_] = f >= 1 ? to_ : Mathf::SmoothStep(from_, to_, f);
      target->set_localScale(scale);
      done_ = f >= 1;
    }
    return {};
  }

 private:
  float to_, duration_;
  int axis_ = 1;
  float from_ = 0;
  bool done_ = false;
};

// A rotor turning about `axis`, optionally spinning up over `spinUp` seconds. It runs on the
// animator's total time so that it keeps turning smoothly through changes of state.
class RotorSpinClip final : public ProceduralClip {
 public:
  explicit RotorSpinClip(ClipSettings& s)
      : speed_(s.Float("speed", 1080.0f)), axis_(s.Axis("axis", Vector3::up())), spinUp_(s.Float("spinUp", 0.0f)) {}
  ClipPose Sample(ClipTime t, Transform*) override {
    double time = t.total;
    double degrees = spinUp_ > 0 && time < spinUp_ ? speed_ * time * time / (2.0 * spinUp_)
                                                   : speed_ * (time - std::max(0.0f, spinUp_) / 2.0);
    ClipPose p;
    p.rotation = Quaternion::AngleAxis(static_cast<float>(std::fmod(degrees, 360.0)), axis_);
    return p;
  }

 private:
  float speed_;
  Vector3 axis_;
  float spinUp_;
};

struct ClipType {
  const char* name;
  std::function<std::unique_ptr<ProceduralClip>(ClipSettings&)> make;
};

const std::vector<ClipType>& Library() {
  static const std::vector<ClipType> types = {
      {"walkBob", [](ClipSettings& s) { return std::make_unique<WalkBobClip>(s); }},
      {"idleBreathe", [](ClipSettings& s) { return std::make_unique<IdleBreatheClip>(s); }},
      {"cheer", [](ClipSettings& s) { return std::make_unique<CheerClip>(s); }},
      {"fallOver", [](ClipSettings& s) { return std::make_unique<FallOverClip>(s); }},
      {"ladderExtend", [](ClipSettings& s) { return std::make_unique<LadderClip>(s, 1.0f); }},
      {"ladderRetract", [](ClipSettings& s) { return std::make_unique<LadderClip>(s, 0.0f); }},
      {"rotorSpin", [](ClipSettings& s) { return std::make_unique<RotorSpinClip>(s); }},
      {"none",
       [](ClipSettings&) -> std::unique_ptr<ProceduralClip> {
         struct Still final : ProceduralClip {
           ClipPose Sample(ClipTime, Transform*) override { return {}; }
         };
         return std::make_unique<Still>();
       }},
  };
  return types;
}

}  // namespace

std::vector<std::string> ClipTypeNames() {
  std::vector<std::string> names;
  for (auto& t : Library()) names.push_back(t.name);
  return names;
}

std::unique_ptr<ProceduralClip> MakeClip(const ClipDefinition& definition, std::string* error) {
  auto& lib = Library();
  auto it = std::find_if(lib.begin(), lib.end(), [&](auto& t) { return definition.type == t.name; });
  if (it == lib.end()) {
    if (error) *error = "unknown clip type '" + definition.type + "'";
    return nullptr;
  }
  ClipSettings settings(definition);
  std::unique_ptr<ProceduralClip> clip;
  try {
    clip = it->make(settings);
    clip->target_ = settings.Text("target", "");
  } catch (const std::invalid_argument& e) {
    if (error) *error = "clip '" + definition.type + "': " + e.what();
    return nullptr;
  }
  if (auto unused = settings.Unused(); !unused.empty()) {
    if (error) *error = "clip '" + definition.type + "' has no setting '" + unused.front() + "'";
    return nullptr;
  }
  if ((definition.type == "ladderExtend" || definition.type == "ladderRetract") && clip->target().empty()) {
    if (error) *error = "clip '" + definition.type + "' needs a target (the ladder child)";
    return nullptr;
  }
  return clip;
}

}  // namespace engine
