// Utility::Logger: touching it brings up the on-screen log window (Utility::LoggerGUI) on a new
// object "LoggerGUI" in the active scene; the window goes away with that scene.
#pragma once
#include "engine/core/Ref.h"
#include "game/logging/LoggerGUI.h"

namespace Utility {

class Logger {
 public:
  static inline engine::Ref<LoggerGUI> logger;

  // Brings the window up unless one is already live. A window that went with its scene is made
  // anew, so the log can be read again in the next level.
  static void Log();
};

}  // namespace Utility
