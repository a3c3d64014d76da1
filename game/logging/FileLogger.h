// Tov::FileLogger: the debug log file, <persistent data directory>/Debug.log, UTF-8 with a byte-order
// mark, one line and "\n" per Write, flushed at once so that the file is complete after a crash.
// Development runs write to the same place as installed ones. Without a running engine or a
// persistent data directory there is no file and Write does nothing (logging never fails its caller).
#pragma once
#include <fstream>
#include <memory>
#include <string>

#include "game/logging/ILogger.h"

namespace Tov {

class FileLogger : public ILogger {
 public:
  static constexpr const char* kFileName = "Debug.log";

  // Creates (or truncates) the file.
  FileLogger();
  ~FileLogger() override;

  void ShutDown() override;
  void Write(const std::string& str) override;

  // Where the file is written, empty when there is none.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::unique_ptr<std::ofstream> textWriter;
};

}  // namespace Tov
