// An input script is checked whole before its first frame, and its check reads every argument as
// the command will: what the check lets through runs as written, what it refuses never runs.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/InputScript.h"

using namespace engine;

namespace {

class ScriptCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleEcho(false);
    rt = std::make_unique<Runtime>(RuntimeConfig{});
    AddEngineSystems(*rt);
    script = &Runtime::Get<InputScript>();
  }
  // Frames until the script has run to its end (or `limit`).
  int FramesToFinish(int limit = 5000) {
    int n = 0;
    while (!script->finished() && n < limit) {
      rt->Frame();
      ++n;
    }
    return n;
  }
  std::unique_ptr<Runtime> rt;
  InputScript* script = nullptr;
};

}  // namespace

TEST_F(ScriptCheck, RefusesArgumentsTheCommandCouldNotRunAsWritten) {
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"frames 1e3", "frames N: '1e3' is not a whole number"},
      {"frames 2.5", "frames N: '2.5' is not a whole number"},
      {"frames 1e98", "frames N: '1e98' is not a whole number"},
      {"frames inf", "frames N: 'inf' is not a whole number"},
      {"frames 0", "frames N: '0' is out of range (from 1 to 2147483647)"},
      {"frames -4", "frames N: '-4' is out of range"},
      {"frames 99999999999", "frames N: '99999999999' is out of range"},
      {"frames +3", "frames N: '+3' is not a whole number"},
      {"frames", "frames takes 1 argument"},
      {"wait inf", "wait SECONDS: 'inf' is not a finite number"},
      {"wait nan", "wait SECONDS: 'nan' is not a finite number"},
      {"wait 1e400", "wait SECONDS: '1e400' is out of range (from 0 to 86400)"},
      {"wait 86401", "wait SECONDS: '86401' is out of range"},
      {"wait -0.5", "wait SECONDS: '-0.5' is out of range"},
      {"wait soon", "wait SECONDS: 'soon' is not a number"},
      {"press 1e39 0", "press: '1e39' is out of range"},
      {"press nan 0", "press: 'nan' is not a finite number"},
      {"move-world 1 2 3 inf", "move-world: 'inf' is not a finite number"},
      {"move-world 1 2 3 1e9", "move-world SECONDS: '1e9' is out of range (from 0 to 86400)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(script->LoadText(std::string("frames 1\n") + c.line + "\n", "s.txt", &error)) << c.line;
    EXPECT_EQ(error.rfind(std::string("s.txt:2: ") + c.says, 0), 0u) << c.line << " -> " << error;
    EXPECT_FALSE(script->finished()) << "nothing of a refused script runs";
  }
}

TEST_F(ScriptCheck, WhatTheCheckAcceptsRunsAsWritten) {
  std::string error;
  ASSERT_TRUE(script->LoadText("frames 1000\n", "s.txt", &error)) << error;
  EXPECT_EQ(FramesToFinish(), 1000);
  ASSERT_TRUE(script->LoadText("frames 007\n", "s.txt", &error)) << error;
  EXPECT_EQ(FramesToFinish(), 7);
  // A headless frame is 1/60 s: a quarter of a second of waiting takes 15 frames, give or take one.
  ASSERT_TRUE(script->LoadText("wait 2.5e-1\n", "s.txt", &error)) << error;
  EXPECT_NEAR(FramesToFinish(), 16, 1);
}

// One runtime plays many scripts (a test's several runs, a tool's levels): a script that loads starts
// afresh, one that is refused leaves the loaded script where it stood.
TEST_F(ScriptCheck, ALoadStartsAfreshAndARefusedLoadLeavesTheLoadedScript) {
  std::string error;
  ASSERT_TRUE(script->LoadText("expect-log a line nobody logs\n", "first.txt", &error)) << error;
  FramesToFinish();
  ASSERT_TRUE(script->failed());

  ASSERT_TRUE(script->LoadText("frames 5\n", "second.txt", &error)) << error;
  EXPECT_FALSE(script->failed()) << "the first script's failure is not the second's";
  EXPECT_EQ(script->failure(), "");
  rt->Frame();
  rt->Frame();
  EXPECT_FALSE(script->LoadText("frames 1\nframes 0\n", "third.txt", &error));
  EXPECT_EQ(error.rfind("third.txt:2: ", 0), 0u) << error;
  EXPECT_EQ(FramesToFinish(), 3) << "the second script goes on where it stood";
  EXPECT_FALSE(script->failed());
}

// How a tool or a fuzzer checks a script held in memory: no runtime, no frame.
TEST(ScriptCheckAlone, NeedsNoRuntime) {
  InputScript alone;
  std::string error;
  EXPECT_TRUE(alone.LoadText("frames 2\nwait 0.5\npress 1 2\nrelease\n", "mem", &error)) << error;
  EXPECT_FALSE(alone.LoadText("frames 2\nwait inf\n", "mem", &error));
  EXPECT_EQ(error, "mem:2: wait SECONDS: 'inf' is not a finite number");
}
