/*
 * Delivers a physics message in two steps: MessageRecipients lists the target's components as
 * Refs, then DeliverMessage calls each one still fit to receive it. Looping over that list keeps
 * the calls independent of the object's own component list, which handlers may change.
 */
#include "engine/physics/ComponentMessages.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

std::vector<Ref<Component>> MessageRecipients(const GameObject& target) {
  std::vector<Ref<Component>> out;
  if (target.IsDestroyPending() || !target.activeInHierarchy()) return out;
  out.reserve(target.components().size());  // trigger messages list both sides of every pair every step
  for (auto& c : target.components())
    if (!c->IsTransform() && !c->IsDestroyPending()) out.emplace_back(c.get());
  return out;
}

void DeliverMessage(const std::vector<Ref<Component>>& recipients, const std::function<void(Component&)>& message) {
  for (const Ref<Component>& r : recipients) {
    Component* c = r.get();
    // The object is checked again too: once a handler deactivates it, its remaining components are
    // skipped.
    if (!c || c->IsDestroyPending() || c->gameObject().IsDestroyPending() || !c->gameObject().activeInHierarchy())
      continue;
    try {
      message(*c);
    } catch (const std::exception& e) {
      Debug::LogException(e);
    } catch (...) {
      Debug::LogError("unknown exception in a physics message to " + c->gameObject().name());
    }
  }
}

}  // namespace engine
