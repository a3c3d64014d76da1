// SceneAction: one reaction written in a scene file — an action from a fixed vocabulary on an object
// of the same scene. EventRegister runs a list of them when its event arrives.
//
//   - {target: Ui/WinBanner, action: SetActive, value: true}
//   - {target: Blocks/Block_1, action: Disable, component: DragObject}
//   - {target: Helicopter, action: SendMessage, message: PlayRescue}
//
// The vocabulary is closed: a scene can switch objects and components and call the methods that
// component types registered for it (SceneMessages), nothing else. Component and message names are
// checked when the scene is read: a misspelt one fails the load with its line.
#pragma once
#include <span>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

enum class ESceneAction : int {
  SetActive = 0,    // target.SetActive(value)
  Enable = 1,       // the target's first component of type `component` is enabled
  Disable = 2,      // ... disabled
  SendMessage = 3,  // `message` is called on the target's components that registered it
};

std::span<const char* const> EnumNames(ESceneAction);

struct SceneAction {
  engine::Ref<engine::GameObject> target;
  ESceneAction action = ESceneAction::SetActive;
  bool value = true;
  // A registered component type name (as scene files write it), for Enable and Disable.
  std::string component;
  // A registered scene message, for SendMessage.
  std::string message;

  void Describe(engine::FieldVisitor& v);

  // Carries the action out; false, with the reason in `why`, when it could not (no target any more,
  // no such component on it, no receiver of the message, a field the action needs left empty).
  bool Run(std::string* why = nullptr) const;
};
