/*
 * Gathers reset functions and runs them in registration order, followed by the fixed resets of
 * Debugger, ConsoleMgr and SetupGame.
 */
#include "game/framework/TestReset.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "game/framework/ConsoleMgr.h"
#include "game/framework/Debugger.h"
#include "game/framework/SetupGame.h"

namespace Tov {
namespace {

struct Registry {
  std::mutex lock;
  std::vector<void (*)()> resets;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void TestReset::Register(void (*reset)()) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  // Registering the same function again has no effect.
  if (std::find(r.resets.begin(), r.resets.end(), reset) == r.resets.end()) r.resets.push_back(reset);
}

void TestReset::All() {
  std::vector<void (*)()> resets;
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // Copied so the resets run unlocked: one that calls Register would otherwise deadlock on this
    // non-recursive mutex.
    resets = r.resets;
  }
  for (auto reset : resets) reset();
  Debugger::ResetForTests();
  ConsoleMgr::IsOpen = false;
  SetupGame::ResetForTests();
}

}  // namespace Tov
