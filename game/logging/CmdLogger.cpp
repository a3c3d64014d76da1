/*
 * Sorts log lines by type onto the console singleton's methods and keeps no state of its own.
 */
#include "game/logging/CmdLogger.h"

#include "game/logging/ConsoleMgr.h"

namespace Tov {

void CmdLogger::Log(const std::string& str, engine::LogType type) {
  switch (type) {
    case engine::LogType::Error:
    // Arrives here as text only, so it goes out through LogError; in this class LogException is
    // reached through CmdException alone.
    case engine::LogType::Exception:
      CmdError(str);
      break;
    case engine::LogType::Assert:
    case engine::LogType::Warning:
      CmdWarning(str);
      break;
    case engine::LogType::Log:
      CmdLog(str);
      break;
  }
}

void CmdLogger::CmdLog(const std::string& str) { ConsoleMgr::Instance().Log(str); }
void CmdLogger::CmdWarning(const std::string& str) { ConsoleMgr::Instance().LogWarning(str); }
void CmdLogger::CmdError(const std::string& str) { ConsoleMgr::Instance().LogError(str); }
// Passes on the message without the exception's type.
void CmdLogger::CmdException(const std::exception& e) { ConsoleMgr::Instance().LogException(e.what()); }

}  // namespace Tov
