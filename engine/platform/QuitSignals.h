// SIGINT and SIGTERM as a player's quit: the first one asks the run to quit the way closing the
// window does (quit notifications, saves written); a second one, while that quit is under way or
// stuck, ends the process at once. Installed for the lifetime of one object; the handlers that were
// there before come back when it goes.
#pragma once
#include <csignal>

namespace engine {

class QuitSignals {
 public:
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // The signal that asked for the quit, or 0. Safe to poll every frame.
  static int Received();

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
};

}  // namespace engine
