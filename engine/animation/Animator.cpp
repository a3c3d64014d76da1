/*
 * Runs a state machine over procedural clips and layers their poses on the GameObject's transform
 * and its children. The setters only store parameter values; Evaluate acts on them, taking at most
 * one transition, advancing the clocks, summing the clips' poses per target, and writing each
 * target once. While a fade runs, the outgoing and incoming states are summed apart and then
 * blended. The controller is bound on first use through Ready(), so parameters can be set before
 * the first Evaluate. State and parameter indices refer to the bound controller, which is why
 * binding another one rebuilds whatever they index.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

BR_REGISTER_COMPONENT(Animator);

// currentStateName() returns a reference, so the answer for "no state" needs an object that
// outlives the call.
const std::string Animator::kNoState;

// Clip offsets are layered over other writers: if a transform still holds exactly what the
// animator wrote last frame, its own pose is the base remembered then; if anything else wrote it
// since (an agent, a tween, game code), that new value becomes the base. So offsets never pile up
// and never fight a writer that sets absolute values.
struct Animator::Target {
  std::string path;
  Ref<Transform> transform;
  bool warnedMissing = false;
  ClipPose fadingOut, current;  // this frame's sums
  // Until the first Apply the written values mean nothing, and this flag keeps them from being
  // compared.
  bool written = false;
  Vector3 basePosition, writtenPosition;
  Quaternion baseRotation, writtenRotation;
  Vector3 baseScale, writtenScale;
};

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("controller", controller);
  v("speed", speed);
}

void Animator::OnEnable() { Runtime::Get<AnimatorSystem>().Add(*this); }

// TryGet lets a component be disabled when the runtime no longer has an AnimatorSystem.
void Animator::OnDisable() {
  if (AnimatorSystem* s = Runtime::TryGet<AnimatorSystem>()) s->Remove(*this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  // Set before the move below empties c. While the flag is true, Ready() ignores the `controller`
  // name.
  explicitController_ = c != nullptr;
  if (c) Bind(std::move(c));
}

const AnimatorController* Animator::runtimeController() { return Ready() ? controller_.get() : nullptr; }

// Binds the controller named by `controller` when that name differs from the bound one, so a
// changed name takes effect at the next use. A failed load is remembered under its name and not
// tried again until the name changes, which spares a lookup on every frame.
bool Animator::Ready() {
  if (explicitController_) return true;
  if (boundName_ == controller && (controller_ || loadFailed_)) return controller_ != nullptr;
  if (controller.empty()) return false;
  boundName_ = controller;
  std::shared_ptr<const AnimatorController> c;
  c = Runtime::Get<AnimatorSystem>().Controller(controller);
  loadFailed_ = c == nullptr;
  if (loadFailed_) {
    controller_.reset();
    return false;
  }
  Bind(std::move(c));
  return true;
}

// Starts over with a new controller: parameters return to their defaults, the clocks to zero, and
// the default state is entered without a fade. The default state must be a valid index, as Enter()
// uses it unchecked. targets_ is kept, so the base poses remembered there still hold and the old
// offsets are not taken for part of them.
void Animator::Bind(std::shared_ptr<const AnimatorController> c) {
  controller_ = std::move(c);
  values_.clear();
  for (auto& p : controller_->parameters) values_.push_back(p.defaultValue);
  stateClips_.clear();
  for (auto& s : controller_->states) {
    StateClips clips;
    for (auto& definition : s.clips) {
      std::string error;
      if (auto clip = MakeClip(definition, &error)) clips.clips.push_back(std::move(clip));
    }
    // Pushed even if none of the state's clips could be built, so that stateClips_ and the
    // controller's states share one index.
    stateClips_.push_back(std::move(clips));
  }
  warned_.clear();
  state_ = -1;
  fadeFrom_ = -1;
  stateTime_ = totalTime_ = 0;
  Enter(controller_->defaultState, 0);
}

void Animator::Warn(std::string_view name, const char* what) {
  // One warning per name until the next Bind, whatever the complaint, because game code may set a
  // parameter every frame.
  if (!warned_.insert(std::string(name)).second) return;
  std::string ctrl = controller_ ? controller_->source : (controller.empty() ? "none" : controller);
  Debug::LogWarning("Animator on '" + gameObject().name() + "': " + what + " '" + std::string(name) + "' (controller " +
                    ctrl + ")");
}

// Gives the parameter's index in values_, or -1 after a warning if the name is unknown or the type
// differs. Callers must check for -1 before indexing.
int Animator::Param(std::string_view name, AnimatorParameterType type) {
  int i = Ready() ? controller_->FindParameter(name) : -1;
  if (i < 0) {
    Warn(name, "no parameter");
    return -1;
  }
  if (controller_->parameters[static_cast<size_t>(i)].type != type) {
    Warn(name, "parameter of another type");
    return -1;
  }
  return i;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Param(name, AnimatorParameterType::Bool); i >= 0) values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) {
  int i = Param(name, AnimatorParameterType::Bool);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

// The trigger is stored as 1 and stays set until a transition that lists it is taken, or until
// ResetTrigger or a new binding clears it.
void Animator::SetTrigger(std::string_view name) {
  if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Param(name, AnimatorParameterType::Float); i >= 0) values_[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view name) {
  int i = Param(name, AnimatorParameterType::Float);
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}

bool Animator::HasParameter(std::string_view name) { return Ready() && controller_->FindParameter(name) >= 0; }

const std::string& Animator::currentStateName() {
  if (!Ready() || state_ < 0) return kNoState;
  return controller_->states[static_cast<size_t>(state_)].name;
}

void Animator::Play(std::string_view state) {
  int i = Ready() ? controller_->FindState(state) : -1;
  if (i < 0) {
    Warn(state, "no state");
    return;
  }
  // Cuts without a fade, and restarts the state if it is already playing.
  Enter(i, 0);
}

// Clips with the same path share one Target, whichever state they belong to, so their poses add up
// there. Targets are held by pointer, which keeps the returned reference good when targets_ grows.
Animator::Target& Animator::TargetFor(const std::string& path) {
  auto it = std::find_if(targets_.begin(), targets_.end(), [&](auto& t) { return t->path == path; });
  Target* t = it != targets_.end() ? it->get() : targets_.emplace_back(std::make_unique<Target>()).get();
  t->path = path;
  Resolve(*t);
  return *t;
}

// A target whose transform is missing (or was destroyed) is looked for again each time it is used.
void Animator::Resolve(Target& t) {
  if (t.transform) return;
  // An empty path means the animator's own transform.
  t.transform = t.path.empty() ? &transform() : transform().Find(t.path);
  if (!t.transform && !t.warnedMissing) {
    t.warnedMissing = true;
    Debug::LogWarning("Animator on '" + gameObject().name() + "': no child '" + t.path + "' for its clips");
  }
}

void Animator::Enter(int state, float fade) {
  // The outgoing state and its clock are saved before they are overwritten below, so its clips
  // play on from where they were. Only one outgoing state is kept: going to C midway through a
  // fade from A to B fades from B, and A drops out.
  if (fade > 0 && state_ >= 0 && state_ != state) {
    fadeFrom_ = state_;
    fadeFromTime_ = stateTime_;
    fadeElapsed_ = 0;
    fadeDuration_ = fade;
  } else {
    fadeFrom_ = -1;
  }
  state_ = state;
  stateTime_ = 0;
  for (auto& clip : stateClips_[static_cast<size_t>(state)].clips)
    clip->Enter(TargetFor(clip->target()).transform.get());
}

// A transition without conditions passes, which leaves its `after` time as the only gate.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    float v = values_[static_cast<size_t>(c.parameter)];
    switch (c.mode) {
      case AnimatorCondition::Mode::If:
        if (v == 0) return false;
        break;
      case AnimatorCondition::Mode::IfNot:
        if (v != 0) return false;
        break;
      case AnimatorCondition::Mode::Greater:
        // Both comparisons are strict: a value equal to the threshold satisfies neither Greater
        // nor Less.
        if (!(v > c.threshold)) return false;
        break;
      case AnimatorCondition::Mode::Less:
        if (!(v < c.threshold)) return false;
        break;
    }
  }
  return true;
}

// Any-state transitions are tried before those of the current state, each group in the
// controller's order, and the first match wins.
bool Animator::TryTransition() {
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : controller_->transitions) {
      // An any-state transition into the current state is passed over; otherwise one whose
      // conditions stay true would restart it every frame.
      bool fromHere = pass == 0 ? (t.from == AnimatorTransition::kAnyState && t.to != state_) : t.from == state_;
      if (!fromHere || stateTime_ < t.after || !ConditionsHold(t)) continue;
      // Triggers are used up only by the transition taken. Those of a rejected transition stay set
      // for a later frame.
      for (const AnimatorCondition& c : t.conditions)
        if (controller_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
          values_[static_cast<size_t>(c.parameter)] = 0;
      Enter(t.to, t.duration);
      return true;
    }
  }
  return false;
}

void Animator::Sample(int state, float stateTime, bool fadingOut) {
  StateClips& clips = stateClips_[static_cast<size_t>(state)];
  // New slots start as null and are filled at the clip's first sample.
  clips.targets.resize(clips.clips.size());
  for (size_t i = 0; i < clips.clips.size(); ++i) {
    ProceduralClip* clip = clips.clips[i].get();
    // A clip that owns its target stops contributing as soon as its state begins to fade out.
    if (fadingOut && clip->ownsTarget()) continue;
    // The path search once per clip; targets_ only grows, so the pointer stays good.
    Target*& cached = clips.targets[i];
    // Resolved again even when cached, as the child may have been destroyed or may have appeared
    // since.
    if (cached)
      Resolve(*cached);
    else
      cached = &TargetFor(clip->target());
    Target& target = *cached;
    // stateTime restarts with each state, while totalTime_ runs on across transitions.
    ClipPose pose = clip->Sample({stateTime, totalTime_}, target.transform.get());
    (fadingOut ? target.fadingOut : target.current) += pose;
  }
}

void Animator::Apply(Target& target, const ClipPose& pose) {
  Transform* t = target.transform.get();
  if (!t) return;
  Vector3 p = t->localPosition();
  Quaternion r = t->localRotation();
  Vector3 s = t->localScale();
  // With base y 1 and offset 0.2, y is written as 1.2. If it is still 1.2 next frame, an offset of
  // 0.3 gives 1.3, not 1.5; if an agent has set y to 5, the result is 5.3. Position, rotation and
  // scale are judged separately.
  if (!target.written || p != target.writtenPosition) target.basePosition = p;
  if (!target.written || r != target.writtenRotation) target.baseRotation = r;
  if (!target.written || s != target.writtenScale) target.baseScale = s;
  // Unchanged values are not written, so that a still pose does not mark the transform as moved.
  if (Vector3 np = target.basePosition + pose.offset; np != p) t->set_localPosition(np);
  if (Quaternion nr = (target.baseRotation * pose.rotation).normalized(); nr != r) t->set_localRotation(nr);
  if (Vector3 ns = Vector3::Scale(target.baseScale, pose.scale); ns != s) t->set_localScale(ns);
  // Read back: the transform normalises what it is given.
  target.writtenPosition = t->localPosition();
  target.writtenRotation = t->localRotation();
  target.writtenScale = t->localScale();
  target.written = true;
}

void Animator::Evaluate(float deltaTime) {
  if (!Ready() || state_ < 0) return;
  const float d = deltaTime * speed;
  // Comes before the clocks advance, so a state entered now already receives this frame's time.
  TryTransition();
  stateTime_ += d;
  totalTime_ += d;
  float weight = 1;
  if (fadeFrom_ >= 0) {
    fadeFromTime_ += d;
    fadeElapsed_ += d;
    // Enter() starts a fade only with a positive duration, so this cannot divide by zero. With a
    // duration of 0.25 and steps of 0.0625 the weight goes 0.25, 0.5, 0.75, and the fourth step
    // ends the fade.
    weight = fadeElapsed_ / fadeDuration_;
    if (weight >= 1) {
      weight = 1;
      fadeFrom_ = -1;
    }
  }
  // Targets that no running clip drives are cleared and applied too, so a pose left by an earlier
  // state does not linger on them.
  for (auto& t : targets_) t->fadingOut = t->current = ClipPose{};
  if (fadeFrom_ >= 0) Sample(fadeFrom_, fadeFromTime_, true);
  Sample(state_, stateTime_, false);
  for (auto& t : targets_) Apply(*t, weight >= 1 ? t->current : ClipPose::Blend(t->fadingOut, t->current, weight));
}

}  // namespace engine
