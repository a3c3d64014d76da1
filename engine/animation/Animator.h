// Animator: plays an AnimatorController (assets/animation/<controller>.yaml) on this object. Game
// code sets parameters; after every Update the AnimatorSystem takes at most one transition whose
// conditions hold (any-state transitions first, then the current state's, in file order), uses up
// the triggers that transition named, and samples the current state's procedural clips.
// Parameters unknown to the controller (or of another type) log one warning per name and are
// otherwise ignored. Put the Animator on the model child of a character when something else (a
// navigation agent, a tween) moves the character's root: clip offsets are layered over other
// writers, but a writer that replaces the pose every frame wins.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/ProceduralClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Transform;

class Animator final : public Component {
 public:
  Animator();
  ~Animator() override;
  const char* TypeName() const override { return "Animator"; }
  void Describe(FieldVisitor& v) override;

  std::string controller;  // plain name of a file in assets/animation/ (without .yaml)
  float speed = 1;         // playback rate of the clips and of `after` times

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name);
  bool HasParameter(std::string_view name);

  // The current state ("" without a controller) and a jump to a state without a transition.
  const std::string& currentStateName();
  bool IsInState(std::string_view name) { return currentStateName() == name; }
  void Play(std::string_view state);
  bool IsInTransition() const { return fadeFrom_ >= 0; }

  // Plays a controller made elsewhere (tests, tools) instead of the named file.
  void SetController(std::shared_ptr<const AnimatorController> c);
  const AnimatorController* runtimeController();

  // One step of the state machine and the clips; the AnimatorSystem calls it after Update.
  void Evaluate(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Target;  // a transform the clips move, and what they last wrote to it
  struct StateClips {
    std::vector<std::unique_ptr<ProceduralClip>> clips;
    std::vector<Target*> targets;  // each clip's, once it has been looked up (targets_ keeps them)
  };

  bool Ready();
  void Bind(std::shared_ptr<const AnimatorController> c);
  int Param(std::string_view name, AnimatorParameterType type);
  void Warn(std::string_view name, const char* what);
  void Enter(int state, float fade);
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool TryTransition();
  Target& TargetFor(const std::string& path);
  void Resolve(Target& target);
  void Sample(int state, float stateTime, bool fadingOut);
  void Apply(Target& target, const ClipPose& pose);

  std::shared_ptr<const AnimatorController> controller_;
  std::string boundName_;  // the `controller` value the current controller was loaded for
  bool explicitController_ = false;
  bool loadFailed_ = false;
  std::vector<float> values_;           // parameter values, by controller index
  std::vector<StateClips> stateClips_;  // clip instances, by state
  std::vector<std::unique_ptr<Target>> targets_;
  std::set<std::string, std::less<>> warned_;
  int state_ = -1;
  float stateTime_ = 0;
  float totalTime_ = 0;
  int fadeFrom_ = -1;  // state being faded out, or -1
  float fadeFromTime_ = 0;
  float fadeElapsed_ = 0;
  float fadeDuration_ = 0;
  static const std::string kNoState;
};

}  // namespace engine
