// Cheat keys: development builds only.
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "game/input/Cheat.h"
#include "tests/gameplay_actors/ActorsFixture.h"

using namespace actors_test;
using engine::KeyCode;

namespace {

// Feeds queued keys, mouse buttons and wheel turns to the game and runs frames so that they are
// seen, then reads what the cheats did from counters, the time scale and the log. BR_DEVELOPMENT
// picks which tests are built: the full behaviour, or proof that the same input has no effect.
// g_calls is shared by the tests, so those that use it reset it first.
class CheatTest : public ActorsTest {
 protected:
  engine::InputSystem& Input() { return engine::Runtime::Get<engine::InputSystem>(); }
  // Press and release get a frame each, so that two taps in a row count as two presses.
  void Tap(KeyCode key) {
    Input().QueueKey(key, true);
    Frames(1);
    Input().QueueKey(key, false);
    Frames(1);
  }
};

int g_calls = 0;
// A plain function rather than a lambda, because Remove has to be given the same action that Add
// received.
void CountCall() { ++g_calls; }

#ifdef BR_DEVELOPMENT

TEST_F(CheatTest, RuntimeInitMakesOnePersistentCheatObject) {
  Cheat::RuntimeInit();
  // A second call must find the existing object and not add another.
  Cheat::RuntimeInit();
  engine::GameObject* go = engine::GameObject::Find("[Cheat]");
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(go->scene().isPersistent());
  EXPECT_EQ(engine::FindObjectsOfType<Cheat>(true).size(), 1u);
}

TEST_F(CheatTest, EveryActionOfAKeyRunsInTheOrderAddedAndOutlivesItsOwner) {
  Cheat::RuntimeInit();
  std::vector<std::string> ran;
  engine::GameObject& owner = engine::GameObject::Create("Owner");
  Cheat::Add(KeyCode::Space, CheatAction([&ran] { ran.push_back("first"); }));
  Cheat::Add(KeyCode::Space, CheatAction([&ran] { ran.push_back("second"); }));
  g_calls = 0;
  Cheat::Add(KeyCode::Space, &CountCall);
  Cheat::Add(KeyCode::Space, &CountCall);
  engine::Object::Destroy(&owner);
  Frames(1);
  Tap(KeyCode::Space);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(g_calls, 2) << "the same action added twice runs twice";
  Tap(KeyCode::A);
  EXPECT_EQ(g_calls, 2) << "other keys run nothing";

  // Takes out one of the two CountCall entries, so the next tap raises the count from 2 to 3,
  // while both lambdas run again and bring ran to 4.
  Cheat::Remove(KeyCode::Space, &CountCall);
  Tap(KeyCode::Space);
  EXPECT_EQ(g_calls, 3);
  // Without an action the whole key is cleared, lambdas included: the last tap leaves 3 calls and
  // 4 entries.
  Cheat::Remove(KeyCode::Space);
  Tap(KeyCode::Space);
  EXPECT_EQ(g_calls, 3);
  EXPECT_EQ(ran.size(), 4u);
}

TEST_F(CheatTest, TheMouseStopsRestartsAndScalesTimeWhileTheRightButtonIsHeld) {
  Cheat::RuntimeInit();
  Frames(1);
  Input().QueueMouseButton(1, true);
  Input().QueueMouseButton(2, true);
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // The release needs its own frame, or the second press would not be a new one. Input is still
  // read at a time scale of 0, which is what lets the button restart time.
  Input().QueueMouseButton(2, false);
  Frames(1);
  Input().QueueMouseButton(2, true);
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // 2 units of wheel add 0.4, or 0.2 a unit. At that rate the -50 below would lead from 1.4 to
  // -8.6, hence the stop at 0.
  Input().QueueWheel({0, 2});
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.4f);
  EXPECT_GE(CountLog("TimeScale\xEF\xBC\x9A 1.40"), 1);
  Input().QueueWheel({0, -50});
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "never below 0";
  EXPECT_GE(CountLog("TimeScale\xEF\xBC\x9A 0.00"), 1);
  Input().QueueMouseButton(1, false);
  Frames(1);
  // Counted after the right button is up, so an unchanged count shows that the wheel alone logs
  // nothing either.
  const int lines = CountLog("TimeScale");
  Input().QueueWheel({0, 3});
  Frames(2);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the wheel alone does nothing";
  EXPECT_EQ(CountLog("TimeScale"), lines);
}

#else

TEST_F(CheatTest, AReleaseBuildHasNoCheatObjectAndKeysDoNothing) {
  Cheat::RuntimeInit();
  EXPECT_EQ(engine::GameObject::Find("[Cheat]"), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<Cheat>(true), nullptr);
  g_calls = 0;
  Cheat::Add(KeyCode::Space, &CountCall);  // registering still works
  // The action is stored, but with no Cheat object in the scene the tap below never runs it.
  EXPECT_EQ(Cheat::cheats[KeyCode::Space].size(), 1u);
  Tap(KeyCode::Space);
  Input().QueueMouseButton(1, true);
  Input().QueueMouseButton(2, true);
  Frames(2);
  EXPECT_EQ(g_calls, 0);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

#endif

}  // namespace
