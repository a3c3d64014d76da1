// What the save tests share beyond the common test support: the known-answer vector, file bytes,
// hex, and a running engine without a game.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "tests/support/engine/TempDir.h"
#include "tests/support/engine/World.h"
#include "tests/support/game/FreshGameState.h"
#include "tests/support/game/GameLogCapture.h"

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

// A headless engine for the parts that need one (the event manager, the data directory), with the
// game's process-wide state reset before and after.
class RunningEngine {
  test_support::FreshGameState fresh_;
  test_support::World world_;

 public:
  explicit RunningEngine(const std::filesystem::path& dataDir = {})
      : world_(Config(dataDir)), runtime(world_.runtime), scene(world_.scene) {}
  engine::Runtime& runtime;
  engine::Scene& scene;

 private:
  static engine::RuntimeConfig Config(const std::filesystem::path& dataDir) {
    engine::RuntimeConfig config;
    config.dataDir = dataDir.string();
    return config;
  }
};

}  // namespace save_test
