// Small fixtures shared by the save tests: a fresh directory, captured log lines, file bytes, hex.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/EngineSystems.h"
#include "game/logging/Debugger.h"
#include "game/singletons/TestReset.h"

namespace save_test {

// The known-answer save vector; a copy lives with the suite so that it runs in any checkout.
inline std::filesystem::path SharedVector(const char* name) {
  return std::filesystem::path(BR_TEST_DATA_DIR) / "vectors" / "save-vector-1" / name;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.good()) << path;
}

inline std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : bytes) (hex += digits[b >> 4]) += digits[b & 0xf];
  return hex;
}

// A directory of its own for each test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("br-save-test-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

// Every line logged while it lives, with its type; the game's plain lines (off by default) included.
class LogCapture {
 public:
  LogCapture() {
    Tov::Debugger::SetSwitches(true, true);
    engine::Debug::SetConsoleEcho(false);
    hook_ = engine::Debug::AddHook([this](const std::string& message, const std::string&, engine::LogType type) {
      lines_.push_back({message, type});
    });
  }
  ~LogCapture() {
    engine::Debug::RemoveHook(hook_);
    engine::Debug::SetConsoleEcho(true);
    Tov::Debugger::SetSwitches(true, false);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    std::string message;
    engine::LogType type;
  };
  const std::vector<Line>& lines() const { return lines_; }
  // The lines containing `text`, in order.
  std::vector<Line> Matching(const std::string& text) const {
    std::vector<Line> found;
    for (const Line& line : lines_)
      if (line.message.find(text) != std::string::npos) found.push_back(line);
    return found;
  }
  bool Contains(const std::string& text) const { return !Matching(text).empty(); }

 private:
  int hook_ = 0;
  std::vector<Line> lines_;
};

// A headless engine for the parts that need one (the event manager, the data directory), with the
// game's process-wide state reset before and after.
class RunningEngine {
  struct FreshState {
    FreshState() { Tov::TestReset::All(); }
    ~FreshState() { Tov::TestReset::All(); }
  } fresh_;

 public:
  explicit RunningEngine(const std::filesystem::path& dataDir = {})
      : runtime(Config(dataDir)), scene(runtime.CreateScene("Level")) {
    engine::AddEngineSystems(runtime);
  }
  engine::Runtime runtime;
  engine::Scene& scene;

 private:
  static engine::RuntimeConfig Config(const std::filesystem::path& dataDir) {
    engine::RuntimeConfig config;
    config.dataDir = dataDir.string();
    return config;
  }
};

}  // namespace save_test
