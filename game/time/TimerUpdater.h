// Utility::Timer::TimerUpdater: the hidden component that advances every timer once per frame, on
// the persistent object "TimerUpdater". Timers wait in a pending list until the next merge (the
// start of the next pass, or a group operation), then stay in the active list until they are done.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/time/Timer.h"

namespace Utility {

class Timer::TimerUpdater : public engine::Component {
 public:
  // Pending until the next merge; nothing happens when the timer is already in either list.
  void AddTimer(std::shared_ptr<Timer> timer);
  // Appends the pending timers to the active list, in order.
  void MoveToUpdateList();

  // Merge, advance every active timer (a snapshot, in order), drop the done ones.
  void Update() override;

  const std::vector<std::shared_ptr<Timer>>& timers() const { return _timers; }
  const std::vector<std::shared_ptr<Timer>>& pendingTimers() const { return _tempTimers; }

 private:
  std::vector<std::shared_ptr<Timer>> _timers;
  std::vector<std::shared_ptr<Timer>> _tempTimers;
};

}  // namespace Utility
