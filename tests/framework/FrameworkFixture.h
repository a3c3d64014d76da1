// A fresh world per test: the framework's process-wide state reset, a temporary persistent data
// directory, a headless runtime with one loaded scene, and every platform log line captured.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/EngineSystems.h"
#include "game/singletons/TestReset.h"

namespace framework_test {

struct LogLine {
  std::string message;
  std::string stack;
  engine::LogType type;
};

class TempDataDir {
 public:
  TempDataDir() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string
    // and holds the real path afterwards. On failure the path stays empty.
    std::string pattern = (std::filesystem::temp_directory_path() / "br_framework_XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    Tov::TestReset::All();
  }
  ~TempDataDir() {
    Tov::TestReset::All();  // closes the log file before its directory goes
    std::error_code ec;
    // The overload with an error code doesn't throw on a failed removal, which matters in a
    // destructor.
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class LogCapture {
 public:
  LogCapture() {
    engine::Debug::SetConsoleEcho(false);
    // The hook holds a pointer to this object, so the destructor must remove it by its id before
    // the lines go.
    id_ = engine::Debug::AddHook([this](const std::string& m, const std::string& s, engine::LogType t) {
      lines.push_back({m, s, t});
    });
  }
  ~LogCapture() { engine::Debug::RemoveHook(id_); }

  // Counts lines that contain the text, not occurrences: a line with the text twice adds one.
  int Count(const std::string& part) const {
    int n = 0;
    for (auto& l : lines)
      if (l.message.find(part) != std::string::npos) ++n;
    return n;
  }
  int CountOfType(engine::LogType type) const {
    int n = 0;
    for (auto& l : lines)
      if (l.type == type) ++n;
    return n;
  }

  std::vector<LogLine> lines;

 private:
  int id_ = 0;
};

inline engine::RuntimeConfig ConfigFor(const std::string& dataDir) {
  engine::RuntimeConfig config;
  config.dataDir = dataDir;
  return config;
}

class FrameworkTest : public ::testing::Test {
 protected:
  FrameworkTest() : rt(ConfigFor(dataDir.path())), scene(&rt.CreateScene("Level")) { engine::AddEngineSystems(rt); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame();
  }

  // The order of these members matters. The runtime is built from the directory's path, and
  // destruction runs backwards: runtime first, then the log hook, then the directory.
  TempDataDir dataDir;
  LogCapture log;
  engine::Runtime rt;
  engine::Scene* scene;
};

}  // namespace framework_test
