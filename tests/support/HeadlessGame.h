// The shared fixture of the game's suites: the framework's process-wide state reset, a fresh
// temporary data directory, the real assets, a headless runtime with a fixed step and seed 0, the
// systems the executable adds, and every platform log line captured.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/InputScript.h"

namespace test_support {

class HeadlessGame : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the first scene as the executable does ("Boot" by default) and runs no frame.
  bool Boot(const std::string& scene = "Boot");
  void Frames(int n);
  // Runs frames until `done` holds or `limit` frames have passed; true when it held.
  bool RunUntil(const std::function<bool()>& done, int limit = 600);
  // Plays an input script (text) to its end or its first failure; the failure text or empty.
  std::string Play(const std::string& script, int limit = 20000);
  int CountLog(const std::string& part) const;

  std::string dataDir;
  std::unique_ptr<engine::Runtime> runtime;
  engine::InputScript* script = nullptr;
  struct Line {
    std::string message;
    engine::LogType type;
  };
  std::vector<Line> log;

 private:
  int hook_ = 0;
};

}  // namespace test_support
