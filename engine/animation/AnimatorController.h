// AnimatorController: the state machine an Animator plays, loaded from assets/animation/<name>.yaml.
// Parameters (bool, trigger, float) drive transitions between states; each state plays one or more
// procedural clips. A file that does not parse, names an unknown parameter, state or clip type, a
// clip setting the clip does not have, or a number that is not finite, is refused with one line
// "file:line:column: message".
//
//   parameters:
//     - {name: Move, type: bool}            # bool | trigger | float; optional default
//   defaultState: Idle                      # else the first state
//   states:
//     - name: Walk
//       clip: {type: walkBob, height: 0.08}  # or clips: [ ... ] to play several at once
//   transitions:
//     - {from: Idle, to: Walk, when: [Move]}          # "Move", "!Move", "Speed > 0.5", "Speed < 0.5"
//     - {from: Any, to: Dead, when: [Death]}          # a trigger is used up by the transition it fires
//     - {from: Cheer, to: Idle, after: 2, duration: 0.2}  # after: seconds in the state; duration: cross-fade
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Bool, Trigger, Float };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less };
  int parameter = -1;
  Mode mode = Mode::If;
  float threshold = 0;
};

// A clip as written in the file: its type and its settings as text, checked by the clip library.
struct ClipDefinition {
  std::string type;
  std::map<std::string, std::string> settings;
  int line = 0;
};

struct AnimatorState {
  std::string name;
  std::vector<ClipDefinition> clips;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  float after = 0;                            // seconds spent in the source state first
  float duration = 0;                         // cross-fade of the clips' poses
};

class AnimatorController {
 public:
  // Null with `error` set when the text is refused. `source` names the file in messages.
  static std::shared_ptr<const AnimatorController> Parse(std::string_view yaml, const std::string& source,
                                                         std::string* error = nullptr);
  static std::shared_ptr<const AnimatorController> LoadFile(const std::string& path, std::string* error = nullptr);
  // Controller names are plain names (letters, digits, '_' and '-'); anything else never reaches a path.
  static bool IsPlainName(std::string_view name);

  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;

  std::string source;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // in file order; any-state ones are checked first
  int defaultState = 0;
};

}  // namespace engine
