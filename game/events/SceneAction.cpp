/*
 * Carries out one action written in a scene: switching an object or one of its components on or
 * off, or sending it a message. Describe reads and writes the fields, checking component and
 * message names against the known ones; Run resolves the target and reports failure by returning
 * false with a reason.
 */
#include "game/events/SceneAction.h"

#include <algorithm>
#include <typeindex>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "game/events/SceneMessages.h"

namespace {

constexpr const char* kNames[] = {"SetActive", "Enable", "Disable", "SendMessage"};

// A text field whose value must be one of `names`: read as an enumeration, so that the scene reader
// rejects any other value with its line; written back as the text.
void NameField(engine::FieldVisitor& v, const char* field, std::string& text, const std::vector<std::string>& names) {
  std::vector<const char*> choices;
  choices.reserve(names.size());
  // The pointers refer to the strings in names, which must outlive choices.
  for (const auto& n : names) choices.push_back(n.c_str());
  auto it = std::find(names.begin(), names.end(), text);
  if (v.reading()) {
    // With names A, B, C and the text B the index starts at 1; if the reader sets it to 2 the text
    // becomes C. An unknown or empty text starts at -1, and an index left there keeps the text as
    // it was.
    int index = it == names.end() ? -1 : static_cast<int>(it - names.begin());
    v.EnumField(field, index, choices);
    if (index >= 0 && index < static_cast<int>(names.size())) text = names[static_cast<size_t>(index)];
  } else if (!text.empty()) {
    if (it == names.end()) {
      // A text set to something outside the list is written as it stands, not lost.
      v(field, text);
    } else {
      int index = static_cast<int>(it - names.begin());
      v.EnumField(field, index, choices);
    }
  }
}

engine::Component* FindComponent(engine::GameObject& go, const std::string& typeName) {
  const engine::ComponentRegistry::Entry* entry = engine::ComponentRegistry::Find(typeName);
  if (!entry) return nullptr;
  for (const auto& c : go.components()) {
    const engine::Component& component = *c;
    // Compares the exact runtime type, so a derived component is not found under its base's name.
    // The first match wins.
    if (!component.IsDestroyPending() && std::type_index(typeid(component)) == entry->type) return c.get();
  }
  return nullptr;
}

}  // namespace

std::span<const char* const> EnumNames(ESceneAction) { return kNames; }

void SceneAction::Describe(engine::FieldVisitor& v) {
  v("target", target);
  v("action", action);
  v("value", value);
  NameField(v, "component", component, engine::ComponentRegistry::Names());
  NameField(v, "message", message, SceneMessages::Names());
}

// The reason is written only on failure, and why may be null.
bool SceneAction::Run(std::string* why) const {
  engine::GameObject* go = target.get();
  if (!go || go->IsDestroyPending()) {
    if (why) *why = "no target";
    return false;
  }
  switch (action) {
    case ESceneAction::SetActive:
      go->SetActive(value);
      return true;
    case ESceneAction::Enable:
    case ESceneAction::Disable: {
      if (component.empty()) {
        if (why) *why = "no component given";
        return false;
      }
      engine::Component* c = FindComponent(*go, component);
      if (!c) {
        if (why) *why = "no " + component + " on " + go->path();
        return false;
      }
      // A disabled component can be enabled again because FindComponent does not look at the
      // enabled state.
      c->set_enabled(action == ESceneAction::Enable);
      return true;
    }
    case ESceneAction::SendMessage:
      if (message.empty()) {
        if (why) *why = "no message given";
        return false;
      }
      if (SceneMessages::Send(*go, message) == 0) {
        if (why) *why = "no receiver of " + message + " on " + go->path();
        return false;
      }
      return true;
  }
  // Reached only when action holds a value outside the cases above.
  if (why) *why = "unknown action";
  return false;
}
