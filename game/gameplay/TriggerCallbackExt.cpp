/*
 * Finds a TriggerCallback from a component's object and moves the given callbacks into its lists.
 */
#include "game/gameplay/TriggerCallbackExt.h"

#include "engine/core/GameObject.h"

void TriggerCallbackExt::AddTriggerCallback(engine::Component& component, TriggerCallback::Callback enter,
                                            TriggerCallback::Callback stay, TriggerCallback::Callback exit) {
  TriggerCallback* trigger = component.gameObject().GetComponentInChildren<TriggerCallback>();
  if (!trigger) return;
  // Testing first keeps empty functions out of the lists, where each contact would have to skip
  // them.
  if (enter) trigger->OnEnter.push_back(std::move(enter));
  if (stay) trigger->OnStay.push_back(std::move(stay));
  if (exit) trigger->OnExit.push_back(std::move(exit));
}
