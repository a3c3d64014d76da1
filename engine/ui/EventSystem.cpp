/*
 * Keeps the enabled event systems in one list, oldest first, and answers whether a pointer is over
 * a widget. OnEnable appends and OnDisable removes, while current() searches from the newest end.
 * The pointer queries go straight to UiRaycast and do not read the list.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Process-wide for the same reason as the canvases: enabling must not create systems.
std::vector<Ref<EventSystem>>& Registered() {
  static std::vector<Ref<EventSystem>> list;
  return list;
}

// Also drops references that have become empty, so stale entries go at the next enable or disable.
void Forget(EventSystem* es) {
  auto& list = Registered();
  list.erase(std::remove_if(list.begin(), list.end(), [es](const Ref<EventSystem>& r) { return !r || r.get() == es; }),
             list.end());
}

}  // namespace

BR_REGISTER_COMPONENT(EventSystem);

void EventSystem::OnEnable() {
  // Removing first avoids a second entry and moves a re-enabled system to the newest end.
  Forget(this);
  Registered().emplace_back(this);
}

void EventSystem::OnDisable() { Forget(this); }

EventSystem* EventSystem::current() {
  auto& list = Registered();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (EventSystem* es = it->get(); es && es->isActiveAndEnabled() && !es->IsDestroyPending()) return es;
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const { return IsPointerOverGameObject(-1); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  if (pointerId < 0) {
    Vector3 m = Input::mousePosition();
    return UiRaycast::Raycast({m.x, m.y}) != nullptr;
  }
  for (const Touch& t : Input::touches())
    if (t.fingerId == pointerId) return UiRaycast::Raycast(t.position) != nullptr;
  // A finger that is not down now is over nothing.
  return false;
}

}  // namespace engine
