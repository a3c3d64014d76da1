// Paused by the system (sent to the background, or a script's pause): no game frame runs until the
// resume, and the game goes on from exactly where it stood; the script itself keeps running so that
// it can resume.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/InputScript.h"

using namespace engine;

namespace {

// Counts what a frame does to a component: updates, fixed steps, a routine on game time.
struct Counter : Component {
  int updates = 0, fixedUpdates = 0, routineSteps = 0;
  std::vector<bool> pauses;
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  Routine Tick() {
    for (;;) {
      co_await Seconds{0.1f};
      ++routineSteps;
    }
  }
};

struct Snapshot {
  uint64_t frame;
  int updates, fixedUpdates, routineSteps;
  double time, unscaledTime, fixedTime;
  float height;
  bool operator==(const Snapshot&) const = default;
};

class Pause : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleEcho(false);
    rt = std::make_unique<Runtime>(RuntimeConfig{});
    AddEngineSystems(*rt);
    script = &Runtime::Get<InputScript>();
    GameObject& go = GameObject::Create("Counter");
    counter = &go.AddComponent<Counter>();
    counter->StartRoutine(counter->Tick());
    GameObject& box = GameObject::Create("Falling");
    box.transform().set_position({0, 100, 0});
    box.AddComponent<BoxCollider>();
    body = &box.AddComponent<Rigidbody>();
  }
  Snapshot Now() const {
    TimeState& t = rt->time();
    return {t.frameCount, counter->updates, counter->fixedUpdates, counter->routineSteps,
            t.time,       t.unscaledTime,   t.fixedTime,           body->transform().position().y};
  }
  std::string Play(const std::string& text) {
    std::string error;
    if (!script->LoadText(text, "t", &error)) return error;
    for (int i = 0; i < 2000 && !script->finished() && !script->failed(); ++i) rt->Frame();
    return script->failed() ? script->failure() : std::string();
  }
  std::unique_ptr<Runtime> rt;
  InputScript* script = nullptr;
  Counter* counter = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(Pause, NothingOfTheGameAdvancesWhilePausedAndItGoesOnFromTheSameState) {
  for (int i = 0; i < 30; ++i) rt->Frame();
  rt->SetPaused(true);
  EXPECT_TRUE(rt->paused());
  const Snapshot held = Now();
  ASSERT_GT(held.routineSteps, 0);
  ASSERT_LT(held.height, 100.0f) << "the box falls while the game runs";
  const double realBefore = rt->time().realtimeSinceStartup;
  for (int i = 0; i < 300; ++i) rt->Frame();
  EXPECT_EQ(Now(), held);
  // The time away is real time: what measures it (the clock's count-downs) still sees it pass.
  EXPECT_NEAR(rt->time().realtimeSinceStartup - realBefore, 300 * kHeadlessFrameStep, 1e-6);

  rt->SetPaused(false);
  EXPECT_FALSE(rt->paused());
  rt->Frame();
  const Snapshot after = Now();
  EXPECT_EQ(after.frame, held.frame + 1);
  EXPECT_EQ(after.updates, held.updates + 1);
  EXPECT_NEAR(after.time - held.time, kHeadlessFrameStep, 1e-9) << "one ordinary step, not the time away";
  rt->Frame();
  rt->Frame();  // a fixed step (0.02 s) is due within three frames
  EXPECT_LT(Now().height, held.height);
  EXPECT_EQ(counter->pauses, (std::vector<bool>{true, false}));
}

TEST_F(Pause, AScriptRunsOnWhilePausedAndItsResumeStartsTheFramesAgain) {
  ASSERT_EQ(Play("frames 10\npause\n"), "");
  // The frame the pause arrived in ends as it began; from the next on, nothing runs.
  const Snapshot held = Now();
  ASSERT_EQ(Play("frames 500\n"), "");
  EXPECT_EQ(Now(), held);
  ASSERT_EQ(Play("resume\nframes 10\n"), "");
  EXPECT_EQ(Now().frame, held.frame + 10);
  EXPECT_EQ(Now().updates, held.updates + 10);
  EXPECT_EQ(counter->pauses, (std::vector<bool>{true, false}));
  // A second pause while paused is still announced, and one resume ends it.
  ASSERT_EQ(Play("pause\npause\nframes 5\nresume\nframes 2\n"), "");
  EXPECT_EQ(counter->pauses, (std::vector<bool>{true, false, true, true, false}));
  EXPECT_FALSE(rt->paused());
}

}  // namespace
