/*
 * Keeps one static table of actions per key and, in development builds, runs them and steers the
 * time scale from a component's Update. Adding and removing work in both kinds of build, since
 * they touch only the table. A CheatAction pairs its callable with a string identity, and Remove
 * compares those strings because std::function objects cannot be compared with each other.
 */
#include "game/input/Cheat.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/singletons/TestReset.h"

namespace {
// The constant exists for its initialiser, which registers the reset as a side effect.
const bool kResetRegistered = [] {
  Tov::TestReset::Register(&Cheat::ResetForTests);
  return true;
}();
}  // namespace

CheatAction::CheatAction(void (*fn)()) {
  if (!fn) return;
  fn_ = fn;
  // The address is the identity, so two actions made from the same function compare equal.
  identity_ = "fn:" + std::to_string(reinterpret_cast<std::uintptr_t>(fn));
}

CheatAction CheatAction::WithKey(const std::string& key, std::function<void()> fn) {
  CheatAction a;
  if (!fn) return a;
  a.fn_ = std::move(fn);
  // The prefix keeps the kinds apart: a key "unique:1" becomes "key:unique:1" and cannot match a
  // numbered action.
  a.identity_ = "key:" + key;
  return a;
}

unsigned long long CheatAction::NextUnique() {
  static std::atomic<unsigned long long> next{0};
  return ++next;
}

void Cheat::Add(engine::KeyCode keyCode, CheatAction action) {
  if (!action) return;
  cheats[keyCode].push_back(std::move(action));
}

void Cheat::Remove(engine::KeyCode keyCode, const CheatAction& action) {
  auto it = cheats.find(keyCode);
  if (it == cheats.end()) return;
  auto& actions = it->second;
  // As with a multicast delegate, the latest registration goes first; the key keeps its entry.
  auto match = std::find(actions.rbegin(), actions.rend(), action);
  // base() of a reverse iterator points one past its element, hence the extra step: in A, B, A
  // this erases the A at index 2.
  if (match != actions.rend()) actions.erase(std::next(match).base());
}

void Cheat::Remove(engine::KeyCode keyCode) { cheats.erase(keyCode); }

void Cheat::ResetForTests() {
  cheats.clear();
  timeScale = 1.0f;
}

#ifdef BR_DEVELOPMENT

BR_REGISTER_COMPONENT(Cheat);

void Cheat::RuntimeInit() {
  if (engine::FindObjectOfType<Cheat>(true)) return;
  engine::GameObject& go = engine::GameObject::Create("[Cheat]");
  go.AddComponent<Cheat>();
  engine::Runtime::Current().DontDestroyOnLoad(go);
}

void Cheat::Update() {
  if (engine::Input::GetMouseButton(1)) {
    if (engine::Input::GetMouseButtonDown(2)) {
      // Stopping forgets the former speed: from 1.6 the first click gives 0 and the next gives 1.
      timeScale = timeScale == 0.0f ? 1.0f : 0.0f;
      engine::Time::set_timeScale(timeScale);
    }
    // A wheel delta of -1 takes 1.0 to 0.8, and the scale stops at 0. It is applied every frame
    // while the right button is held, so a scale set elsewhere is overwritten.
    timeScale = std::max(0.0f, timeScale + engine::Input::mouseScrollDelta().y * 0.2f);
    engine::Time::set_timeScale(timeScale);
    char line[64];
    std::snprintf(line, sizeof line, "TimeScale\xEF\xBC\x9A %.2f", static_cast<double>(engine::Time::timeScale()));
    engine::Debug::LogWarning(line);
  }
  // A snapshot: an action may register or remove cheats.
  const auto table = cheats;
  // An action removed during this walk can still run in it, and one added waits for a later frame.
  for (const auto& [key, actions] : table) {
    if (!engine::Input::GetKeyDown(key)) continue;
    for (const CheatAction& action : actions)
      if (action) action();
  }
}

#else

void Cheat::RuntimeInit() {}

#endif
