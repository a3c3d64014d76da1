// Tov::ConsoleMgr: where an in-game command console would receive log lines. There is no console
// yet, so the lines are accepted and dropped; IsOpen is raised by the log hook when an error arrives,
// which is where a console would pop up.
#pragma once
#include <string>

#include "game/singletons/Singleton.h"

namespace Tov {

class ConsoleMgr : public Singleton<ConsoleMgr> {
 public:
  static inline bool IsOpen = false;

  void Log(const std::string& msg);
  void LogWarning(const std::string& msg);
  void LogError(const std::string& msg);
  void LogException(const std::string& msg);
};

}  // namespace Tov
