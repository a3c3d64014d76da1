#include "game/events/SceneMessages.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace {

// Filled during static initialisation, from every registering .cpp: a function-local static is
// constructed on first use, whatever the order of those files.
std::multimap<std::string, SceneMessages::Call, std::less<>>& Table() {
  static std::multimap<std::string, SceneMessages::Call, std::less<>> table;
  return table;
}

}  // namespace

bool SceneMessages::Register(std::string message, Call call) {
  if (message.empty() || !call) return false;
  Table().emplace(std::move(message), std::move(call));
  return true;
}

std::vector<std::string> SceneMessages::Names() {
  std::vector<std::string> names;
  for (const auto& [name, call] : Table())
    if (names.empty() || names.back() != name) names.push_back(name);
  return names;
}

int SceneMessages::Send(engine::GameObject& target, std::string_view message) {
  auto [first, last] = Table().equal_range(message);
  if (first == last) return 0;
  // Receivers may add or destroy components: walk handles taken before the first call.
  std::vector<engine::Ref<engine::Component>> receivers;
  for (const auto& c : target.components())
    if (!c->IsDestroyPending()) receivers.emplace_back(c.get());
  int called = 0;
  for (const auto& ref : receivers) {
    engine::Component* c = ref.get();
    if (!c) continue;
    for (auto it = first; it != last; ++it)
      if (it->second(*c)) {
        ++called;
        break;  // once per component, even when a base and a derived type both registered the name
      }
  }
  return called;
}
