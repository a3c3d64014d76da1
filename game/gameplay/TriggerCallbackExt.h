// TriggerCallbackExt: hooks callbacks onto the first TriggerCallback on a component's object or
// below it, so that code can listen to a child's trigger volume without holding the child.
#pragma once
#include "engine/core/Component.h"
#include "game/gameplay/TriggerCallback.h"

class TriggerCallbackExt {
 public:
  TriggerCallbackExt() = delete;

  // Appends each given callback to its list; absent callbacks change nothing, and so does a
  // component with no TriggerCallback on or below its object.
  static void AddTriggerCallback(engine::Component& component, TriggerCallback::Callback enter,
                                 TriggerCallback::Callback stay = {}, TriggerCallback::Callback exit = {});
};
