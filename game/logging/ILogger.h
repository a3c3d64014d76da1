// Tov::ILogger: a sink for log lines.
#pragma once
#include <string>

namespace Tov {

class ILogger {
 public:
  virtual ~ILogger() = default;
  virtual void ShutDown() = 0;
  virtual void Write(const std::string& str) = 0;
};

}  // namespace Tov
