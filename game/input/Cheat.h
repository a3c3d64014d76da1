// Cheat: testers' shortcuts. In development builds a persistent "[Cheat]" object (made once by
// RuntimeInit) lets the mouse steer game time — hold the right button, click the middle one to stop
// or restart time, turn the wheel to slow down or speed up — and runs the actions registered for
// a key when that key goes down. Release builds never make the object: registering still works
// and has no effect. The table and the time scale outlive scene changes; registered actions stay
// after the object that added them is gone.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"

// An action without arguments with an identity, so that Remove can find "the same action" again:
// a free function (or a lambda without captures) is itself; WithKey gives a chosen identity; any
// other callable is unique, matched only by its own copies.
class CheatAction {
 public:
  CheatAction() = default;
  CheatAction(void (*fn)());
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, CheatAction> && !std::is_convertible_v<F, void (*)()> &&
           std::is_invocable_v<F&>) CheatAction(F&& fn)
      : fn_(std::forward<F>(fn)), identity_("unique:" + std::to_string(NextUnique())) {}
  static CheatAction WithKey(const std::string& key, std::function<void()> fn);

  explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()() const { fn_(); }
  bool operator==(const CheatAction& other) const { return fn_ && other.fn_ && identity_ == other.identity_; }

 private:
  static unsigned long long NextUnique();
  std::function<void()> fn_;
  std::string identity_;
};

class Cheat : public engine::Component {
 public:
  // The time scale the mouse controls.
  static inline float timeScale = 1.0f;
  // Per key, its actions in the order added (the same action may be there twice).
  static inline std::map<engine::KeyCode, std::vector<CheatAction>> cheats;

  // Appends the action to the key's entry (made if the key has none).
  static void Add(engine::KeyCode keyCode, CheatAction action);
  // Takes one registration of the action off the key's entry (the latest), if the key has one.
  static void Remove(engine::KeyCode keyCode, const CheatAction& action);
  // Forgets the key's entry.
  static void Remove(engine::KeyCode keyCode);

  // Development builds: makes the persistent "[Cheat]" object unless a Cheat exists. Release
  // builds: nothing. Runs once when the application starts.
  static void RuntimeInit();

  // Test-only: empties the table and sets the time scale back to 1.
  static void ResetForTests();

#ifdef BR_DEVELOPMENT
  void Update() override;
#endif
};
