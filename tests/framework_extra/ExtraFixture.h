// A fresh world per test, as the framework suite builds it (process-wide state reset, temporary
// data directory, log capture), with a frame step the test chooses: 0.25 s by default, so that
// whole seconds of game and real time pass in whole frames.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/EngineSystems.h"
#include "tests/framework/FrameworkFixture.h"

namespace framework_extra {

class ExtraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RuntimeConfig config = framework_test::ConfigFor(dataDir.path());
    config.fixedFrameStep = frameStep;
    config.assetsDir = assetsDir;
    rt = std::make_unique<engine::Runtime>(config);
    engine::AddEngineSystems(*rt);
    scene = &rt->CreateScene("Level");
    rt->SetActiveScene(*scene);
  }
  void TearDown() override { rt.reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt->Frame();
  }

  // Set by derived fixtures before SetUp.
  double frameStep = 0.25;
  std::string assetsDir;

  framework_test::TempDataDir dataDir;
  framework_test::LogCapture log;
  std::unique_ptr<engine::Runtime> rt;
  engine::Scene* scene = nullptr;
};

}  // namespace framework_extra
