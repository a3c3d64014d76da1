// Messages from the physics module to game components (trigger contacts, pointer presses). As on
// the usual engine, every component of the target object gets them, enabled or not; components
// being destroyed, and objects not active in the hierarchy, do not. The recipients are listed before the first call,
// and each is checked again before its call, so handlers may add, disable or destroy anything (DestroyImmediate too).
// A handler that throws is logged and the others still run.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

std::vector<Ref<Component>> MessageRecipients(const GameObject& target);
void DeliverMessage(const std::vector<Ref<Component>>& recipients, const std::function<void(Component&)>& message);

}  // namespace engine
