/*
 * Builds an animation controller from YAML text and gives up at the first thing it does not
 * accept. The parsing helpers throw a LoadError carrying the position of the offending node, and
 * Parse turns that, or an error of the YAML library itself, into a null result and one message
 * line. Parameters are read first, then states, then transitions, because each name in a
 * transition is resolved at once to an index into the lists filled before it. Once returned, the
 * controller is const and can be shared.
 */
#include "engine/animation/AnimatorController.h"

#include <yaml-cpp/yaml.h>

#include <cctype>
#include <cmath>
#include <stdexcept>

#include "engine/animation/ProceduralClip.h"
#include "engine/core/AssetFile.h"

namespace engine {
namespace {

// A refusal that knows where in the file it happened.
struct LoadError : std::runtime_error {
  // yaml-cpp counts lines and columns from 0 and people count from 1, hence the added one. An
  // undefined node has no position to ask for, so it gets 0, which Where takes as an unknown
  // column.
  LoadError(const YAML::Node& at, const std::string& what)
      : std::runtime_error(what),
        line(at.IsDefined() ? at.Mark().line + 1 : 0),
        column(at.IsDefined() ? at.Mark().column + 1 : 0) {}
  int line, column;
};

// "file:line:column: message", the column left out where it is not known.
std::string Where(const std::string& source, int line, int column, const std::string& what) {
  std::string at = source + ":" + std::to_string(line);
  if (column > 0) at += ":" + std::to_string(column);
  return at + ": " + what;
}

std::string Scalar(const YAML::Node& map, const char* key, bool required) {
  YAML::Node v = map[key];
  // A key written without a value counts as missing, just like an absent one. When the key is
  // optional both give an empty string, so the caller cannot tell them apart.
  if (!v.IsDefined() || v.IsNull()) {
    // An absent key has no position of its own, so the message points at the map that lacks it.
    if (required) throw LoadError(map, std::string("missing '") + key + "'");
    return {};
  }
  if (!v.IsScalar()) throw LoadError(v, std::string("'") + key + "' must be a single value");
  return v.Scalar();
}

// YAML reads .inf and .nan as numbers; no time or threshold of a controller means either.
float Number(const YAML::Node& map, const char* key, float fallback) {
  YAML::Node v = map[key];
  // Only an absent key gives the fallback. A key with nothing after it fails the conversion below
  // and is refused.
  if (!v.IsDefined()) return fallback;
  float f = 0;
  try {
    f = v.as<float>();
  } catch (const YAML::Exception&) {
    throw LoadError(v, std::string("'") + key + "' must be a number");
  }
  if (!std::isfinite(f))
    throw LoadError(v, std::string("'") + key + "' must be a finite number, not '" + v.Scalar() + "'");
  return f;
}

// Refuses keys outside the known list, so that a misspelt optional key such as 'duraton' is
// reported instead of silently leaving the default in place.
void CheckKeys(const YAML::Node& map, std::initializer_list<const char*> known, const char* what) {
  for (auto it = map.begin(); it != map.end(); ++it) {
    std::string key = it->first.Scalar();
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (!ok) throw LoadError(it->first, std::string(what) + " has no field '" + key + "'");
  }
}

YAML::Node List(const YAML::Node& root, const char* key) {
  YAML::Node n = root[key];
  // A section that is absent or left empty becomes an empty list, so the callers need no special
  // case for it; ParseStates then refuses it, while parameters and transitions may be empty.
  if (!n.IsDefined() || n.IsNull()) return YAML::Node(YAML::NodeType::Sequence);
  if (!n.IsSequence()) throw LoadError(n, std::string("'") + key + "' must be a list");
  return n;
}

void ParseParameters(const YAML::Node& list, AnimatorController& c) {
  for (size_t i = 0; list.IsSequence() && i < list.size(); ++i) {
    YAML::Node p = list[i];
    if (!p.IsMap()) throw LoadError(p, "a parameter must be a map with name and type");
    CheckKeys(p, {"name", "type", "default"}, "a parameter");
    AnimatorParameter param;
    param.name = Scalar(p, "name", true);
    std::string type = Scalar(p, "type", true);
    if (type == "bool") {
      param.type = AnimatorParameterType::Bool;
    } else if (type == "trigger") {
      param.type = AnimatorParameterType::Trigger;
    } else if (type == "float") {
      param.type = AnimatorParameterType::Float;
    } else {
      throw LoadError(p["type"], "parameter type must be bool, trigger or float, not '" + type + "'");
    }
    if (YAML::Node d = p["default"]; d.IsDefined()) {
      try {
        // All values are kept as floats: 'default: true' on a bool or trigger is stored as 1. The
        // declared type picks the conversion, so a number with a fraction is refused for a bool.
        param.defaultValue = param.type == AnimatorParameterType::Float ? d.as<float>() : (d.as<bool>() ? 1.0f : 0.0f);
      } catch (const YAML::Exception&) {
        throw LoadError(d, "bad default for parameter '" + param.name + "'");
      }
      if (!std::isfinite(param.defaultValue))
        throw LoadError(d, "the default of parameter '" + param.name + "' must be a finite number");
    }
    // Tested before the push, or the parameter would find itself. Unique names keep the index that
    // a condition stores unambiguous.
    if (c.FindParameter(param.name) >= 0) throw LoadError(p, "parameter '" + param.name + "' is declared twice");
    c.parameters.push_back(param);
  }
}

ClipDefinition ParseClip(const YAML::Node& n) {
  if (!n.IsMap()) throw LoadError(n, "a clip must be a map with a type");
  ClipDefinition definition;
  definition.type = Scalar(n, "type", true);
  definition.line = n.Mark().line + 1;
  for (auto it = n.begin(); it != n.end(); ++it) {
    std::string key = it->first.Scalar();
    // The type has its own field; left among the settings it would be checked as if it were one.
    if (key == "type") continue;
    if (!it->second.IsScalar()) throw LoadError(it->second, "clip setting '" + key + "' must be a single value");
    definition.settings[key] = it->second.Scalar();
  }
  std::string error;
  // The clip made here is only a trial and is dropped at once. It brings a bad type or setting to
  // light while the position in the file is still known.
  if (!MakeClip(definition, &error)) throw LoadError(n, error);
  return definition;
}

void ParseStates(const YAML::Node& list, AnimatorController& c) {
  // At least one state must exist because defaultState stays 0, the first state, when the file
  // names none.
  if (!list.IsSequence() || list.size() == 0) throw LoadError(list, "a controller needs at least one state");
  for (size_t i = 0; i < list.size(); ++i) {
    YAML::Node s = list[i];
    if (!s.IsMap()) throw LoadError(s, "a state must be a map with a name");
    CheckKeys(s, {"name", "clip", "clips"}, "a state");
    AnimatorState state;
    state.name = Scalar(s, "name", true);
    if (c.FindState(state.name) >= 0) throw LoadError(s, "state '" + state.name + "' is declared twice");
    // Both 'clip' and 'clips' may be given: the single clip comes first, then the list in its
    // order. A state with neither is accepted and has no clips.
    if (YAML::Node clip = s["clip"]; clip.IsDefined()) state.clips.push_back(ParseClip(clip));
    if (YAML::Node clips = s["clips"]; clips.IsDefined()) {
      if (!clips.IsSequence()) throw LoadError(clips, "'clips' must be a list");
      for (size_t k = 0; k < clips.size(); ++k) state.clips.push_back(ParseClip(clips[k]));
    }
    c.states.push_back(std::move(state));
  }
}

// Splits the text into mode, parameter name and threshold, then checks the mode against the
// parameter's type. For "Speed > 0.5" the operator is at index 6, the name is "Speed " before
// trimming, and the number part is " 0.5". The parameters must already be parsed, since the name
// is looked up in them.
AnimatorCondition ParseCondition(const YAML::Node& n, const AnimatorController& c) {
  if (!n.IsScalar() && !n.IsNull()) throw LoadError(n, "a condition is a text such as Move, !Move or Speed > 0.5");
  // Unquoted, "!Move" reads as a YAML tag with no value; take it as meant.
  std::string text = n.Scalar().empty() && n.Tag().size() > 1 && n.Tag()[0] == '!' ? n.Tag() : n.Scalar();
  AnimatorCondition cond;
  std::string name = text;
  size_t op = text.find_first_of("<>");
  // Negation is tested before comparison, so "!Speed > 0.5" is not read as a negated comparison:
  // everything after the '!' is taken as the parameter name.
  if (!text.empty() && text[0] == '!') {
    cond.mode = AnimatorCondition::Mode::IfNot;
    name = text.substr(1);
  } else if (text.rfind("not ", 0) == 0) {
    cond.mode = AnimatorCondition::Mode::IfNot;
    name = text.substr(4);
  } else if (op != std::string::npos) {
    cond.mode = text[op] == '>' ? AnimatorCondition::Mode::Greater : AnimatorCondition::Mode::Less;
    name = text.substr(0, op);
    // The operator is a single character. With "Speed >= 0.5" the number part is "= 0.5", which
    // does not convert and is refused.
    std::string number = text.substr(op + 1);
    size_t end = 0;
    try {
      cond.threshold = std::stof(number, &end);
    } catch (const std::exception&) {
      // This value can never equal the text's length, so a failed or out-of-range conversion skips
      // the loop below and ends in the refusal after it.
      end = std::string::npos;
    }
    while (end < number.size() && std::isspace(static_cast<unsigned char>(number[end]))) ++end;
    // std::stof stops quietly at the first character it cannot use. For " 0.5x" it stops at 4 of
    // 5, so the text is refused; trailing spaces were skipped above.
    if (end != number.size()) throw LoadError(n, "bad number in condition '" + text + "'");
    // A comparison with nan never holds and one with inf always or never: a typing slip either way.
    if (!std::isfinite(cond.threshold)) throw LoadError(n, "the number in condition '" + text + "' must be finite");
  }
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.erase(0, 1);
  cond.parameter = c.FindParameter(name);
  if (cond.parameter < 0) throw LoadError(n, "condition names unknown parameter '" + name + "'");
  AnimatorParameterType type = c.parameters[static_cast<size_t>(cond.parameter)].type;
  bool comparison = cond.mode == AnimatorCondition::Mode::Greater || cond.mode == AnimatorCondition::Mode::Less;
  // Floats must be compared and the other types must not be, so both a bare "Speed" and "Move > 1"
  // are refused.
  if (comparison != (type == AnimatorParameterType::Float))
    throw LoadError(n, "condition '" + text + "' does not fit the type of parameter '" + name + "'");
  if (type == AnimatorParameterType::Trigger && cond.mode == AnimatorCondition::Mode::IfNot)
    throw LoadError(n, "a trigger cannot be negated ('" + text + "')");
  return cond;
}

void ParseTransitions(const YAML::Node& list, AnimatorController& c) {
  for (size_t i = 0; list.IsSequence() && i < list.size(); ++i) {
    YAML::Node t = list[i];
    if (!t.IsMap()) throw LoadError(t, "a transition must be a map with from and to");
    CheckKeys(t, {"from", "to", "when", "after", "duration"}, "a transition");
    AnimatorTransition tr;
    std::string from = Scalar(t, "from", true);
    // "Any" is not looked up among the states; tr.from then keeps its initial kAnyState.
    if (from != "Any") {
      tr.from = c.FindState(from);
      if (tr.from < 0) throw LoadError(t["from"], "transition from unknown state '" + from + "'");
    }
    std::string to = Scalar(t, "to", true);
    tr.to = c.FindState(to);
    if (tr.to < 0) throw LoadError(t["to"], "transition to unknown state '" + to + "'");
    YAML::Node when = t["when"];
    if (when.IsDefined()) {
      if (when.IsScalar()) {
        tr.conditions.push_back(ParseCondition(when, c));
      } else if (when.IsSequence()) {
        for (size_t k = 0; k < when.size(); ++k) tr.conditions.push_back(ParseCondition(when[k], c));
      } else {
        throw LoadError(when, "'when' must be a condition or a list of them");
      }
    }
    // Negative times are raised to 0 rather than refused: 'after: -1' acts as 'after: 0'.
    tr.after = std::max(0.0f, Number(t, "after", 0));
    tr.duration = std::max(0.0f, Number(t, "duration", 0));
    // An empty 'when' list counts as no conditions. The test is for the presence of 'after', not
    // its value, so an explicit 'after: 0' is enough.
    if (tr.conditions.empty() && !t["after"].IsDefined())
      throw LoadError(t, "a transition needs conditions ('when') or a time ('after')");
    c.transitions.push_back(std::move(tr));
  }
}

}  // namespace

bool AnimatorController::IsPlainName(std::string_view name) {
  if (name.empty()) return false;
  // The cast is needed because std::isalnum is undefined for negative values, which a plain char
  // can hold for non-ASCII bytes. Dots and slashes fail the test.
  for (char ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-') return false;
  return true;
}

// Returns the position in the list, or -1 when there is none. Conditions store this position, so
// reordering the parameters after parsing would make them point at the wrong ones.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view yaml, const std::string& source,
                                                                    std::string* error) {
  auto c = std::make_shared<AnimatorController>();
  c->source = source;
  try {
    YAML::Node root = YAML::Load(std::string(yaml));
    if (!root.IsMap()) throw LoadError(root, "an animation controller must be a map");
    CheckKeys(root, {"parameters", "defaultState", "states", "transitions"}, "a controller");
    ParseParameters(List(root, "parameters"), *c);
    ParseStates(List(root, "states"), *c);
    std::string def = Scalar(root, "defaultState", false);
    if (!def.empty()) {
      // Needs the states in place, so it must stay after ParseStates. Without the key the initial
      // 0 stands.
      c->defaultState = c->FindState(def);
      if (c->defaultState < 0) throw LoadError(root["defaultState"], "default state '" + def + "' is not a state");
    }
    ParseTransitions(List(root, "transitions"), *c);
  } catch (const LoadError& e) {
    if (error) *error = Where(source, e.line, e.column, e.what());
    return nullptr;
  } catch (const YAML::Exception& e) {
    // Syntax errors from YAML::Load arrive here, with positions counted from 0. The bare msg is
    // used because what() already contains a position in the library's own wording.
    if (error) *error = Where(source, e.mark.line + 1, e.mark.column + 1, e.msg);
    return nullptr;
  }
  return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(const std::string& path, std::string* error) {
  std::string text;
  if (!AssetFile::ReadAll(path, text)) {
    // No line is given, since the failure concerns the whole file and not a place in it.
    if (error) *error = path + ": cannot be read";
    return nullptr;
  }
  return Parse(text, path, error);
}

}  // namespace engine
