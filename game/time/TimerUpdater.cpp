#include "game/time/TimerUpdater.h"

#include <algorithm>

namespace Utility {

void Timer::TimerUpdater::AddTimer(std::shared_ptr<Timer> timer) {
  if (!timer) return;
  if (std::find(_timers.begin(), _timers.end(), timer) != _timers.end()) return;
  if (std::find(_tempTimers.begin(), _tempTimers.end(), timer) != _tempTimers.end()) return;
  _tempTimers.push_back(std::move(timer));
}

void Timer::TimerUpdater::MoveToUpdateList() {
  if (_tempTimers.empty()) return;
  _timers.insert(_timers.end(), _tempTimers.begin(), _tempTimers.end());
  _tempTimers.clear();
}

void Timer::TimerUpdater::Update() {
  MoveToUpdateList();
  // Callbacks may merge more timers into _timers (group operations); the snapshot keeps this pass
  // to the timers that were active when it began.
  const auto snapshot = _timers;
  engine::Ref<TimerUpdater> self(this);
  for (const auto& timer : snapshot) {
    timer->Advance();
    if (!self) return;
  }
  std::erase_if(_timers, [](const std::shared_ptr<Timer>& t) { return t->IsDone(); });
}

}  // namespace Utility
