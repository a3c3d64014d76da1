/*
 * Latches the first SIGINT or SIGTERM in a process-wide atomic, which the constructor clears
 * before installing the handler.
 */
#include "engine/platform/QuitSignals.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<int> g_received{0};

extern "C" void OnQuitSignal(int sig) {
  int expected = 0;
  if (g_received.compare_exchange_strong(expected, sig)) return;
  // The second signal: whoever sends it wants the process gone now.
  std::signal(sig, SIG_DFL);
  // This signal is blocked while its own handler runs, so the raised one takes its default action
  // once the handler returns.
  std::raise(sig);
}

}  // namespace

QuitSignals::QuitSignals() {
  g_received = 0;
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previousInt_);
  sigaction(SIGTERM, &action, &previousTerm_);
}

QuitSignals::~QuitSignals() {
  sigaction(SIGINT, &previousInt_, nullptr);
  sigaction(SIGTERM, &previousTerm_, nullptr);
}

int QuitSignals::Received() { return g_received.load(std::memory_order_relaxed); }

}  // namespace engine
