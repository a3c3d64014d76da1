// The shared fixture of the game's suites: a fresh temporary data directory, the real assets, the
// game started headless as the level checker starts it (game/top/HeadlessStart.h: process-wide state
// reset, fixed step, seed 0, the systems and start-up the executable has), and every log line captured.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/InputScript.h"
#include "tests/support/engine/LogCapture.h"
#include "tests/support/engine/TempDir.h"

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
  int CountLog(const std::string& part) const { return log.Count(part); }

  using Line = LogCapture::Line;
  LogCapture log;
  std::string dataDir;
  std::unique_ptr<engine::Runtime> runtime;
  engine::InputScript* script = nullptr;

 private:
  std::optional<TempDir> dataFolder_;
};

}  // namespace test_support
