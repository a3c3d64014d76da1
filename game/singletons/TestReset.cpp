/*
 * Holds two lists of reset functions behind one mutex and runs them on request; registering a
 * function twice has no effect.
 */
#include "game/singletons/TestReset.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Tov {
namespace {

struct Registry {
  std::mutex lock;
  std::vector<void (*)()> resets;
  std::vector<void (*)()> last;
};

void Add(std::vector<void (*)()>& list, void (*reset)()) {
  if (std::find(list.begin(), list.end(), reset) == list.end()) list.push_back(reset);
}

// Built on first use, so static initialisers in other files can register at any point of start-up.
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void TestReset::Register(void (*reset)()) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  Add(r.resets, reset);
}

void TestReset::RegisterLast(void (*reset)()) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  Add(r.last, reset);
}

void TestReset::All() {
  // The copies run after the lock is released, since a reset that registers something would
  // otherwise block on the mutex.
  std::vector<void (*)()> resets;
  std::vector<void (*)()> last;
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    resets = r.resets;
    last = r.last;
  }
  for (auto reset : resets) reset();
  for (auto reset : last) reset();
}

}  // namespace Tov
