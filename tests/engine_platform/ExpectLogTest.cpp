// expect-log: a line containing the text was logged since the script was loaded.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/InputScript.h"
#include "tests/support/engine/LogCapture.h"
#include "tests/support/engine/World.h"

using namespace engine;

namespace {

// Logs "tick N" every frame, as a game logs its way through a session.
struct Ticker : Component {
  int n = 0;
  void Update() override { Debug::Log("tick " + std::to_string(++n)); }
};

class ExpectLog : public ::testing::Test {
 protected:
  // Also called by a table's cases: each starts with a runtime of its own.
  void SetUp() override {
    rt = nullptr;
    world.reset();
    world.emplace();
    rt = &world->runtime;
    script = &Runtime::Get<InputScript>();
    GameObject::Create("Ticker").AddComponent<Ticker>();
  }
  std::string Play(const std::string& text) {
    std::string error;
    if (!script->LoadText(text, "t", &error)) return error;
    for (int i = 0; i < 600 && !script->finished() && !script->failed(); ++i) rt->Frame();
    return script->failed() ? script->failure() : std::string();
  }
  test_support::LogCapture log;
  std::optional<test_support::World> world;
  Runtime* rt = nullptr;
  InputScript* script = nullptr;
};

TEST_F(ExpectLog, FindsALineLoggedSinceTheScriptWasLoaded) {
  struct Case {
    const char* script;
    const char* failure;
  };
  const Case cases[] = {
      {"frames 3\nexpect-log tick 7\nexpect-log ick 8\n", ""},
      {"frames 3\nexpect-log tick 2\n", "t:2: expect-log failed: no logged line contains \"tick 2\""},
      {"expect-log tick 9999\n", "t:1: expect-log failed: no logged line contains \"tick 9999\""},
      // A text the script asks for twice, the second time many lines later: still seen.
      {"frames 2\nexpect-log tick 6\nframes 50\nexpect-log tick 6\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    SetUp();
    for (int i = 0; i < 5; ++i) rt->Frame();  // ticks 1 to 5, before the script
    EXPECT_EQ(Play(c.script), c.failure);
  }
}

}  // namespace
