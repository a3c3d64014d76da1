// Tov::CmdLogger: hands a log line to the console (ConsoleMgr) by its log type.
#pragma once
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace Tov {

class CmdLogger {
 public:
  // Error and Exception -> CmdError; Assert and Warning -> CmdWarning; Log -> CmdLog.
  static void Log(const std::string& str, engine::LogType type);
  static void CmdLog(const std::string& str);
  static void CmdWarning(const std::string& str);
  static void CmdError(const std::string& str);
  static void CmdException(const std::exception& e);
};

}  // namespace Tov
