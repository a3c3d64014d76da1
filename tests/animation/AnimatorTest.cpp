#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "tests/support/engine/Frames.h"
#include "tests/support/engine/LogCapture.h"
#include "tests/support/engine/World.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::Vector3;
using test_support::Frames;

const char* kMachine = R"(
parameters:
  - {name: Move, type: bool}
  - {name: Win, type: trigger}
  - {name: Jump, type: trigger}
  - {name: Speed, type: float}
states:
  - {name: Idle, clip: {type: none}}
  - {name: Walk, clip: {type: none}}
  - {name: Run, clip: {type: none}}
  - {name: Hop, clip: {type: none}}
  - {name: Cheer, clip: {type: none}}
transitions:
  - {from: Any, to: Cheer, when: [Win]}
  - {from: Idle, to: Walk, when: [Move]}
  - {from: Walk, to: Idle, when: [!Move]}
  - {from: Walk, to: Run, when: ["Speed > 2"]}
  - {from: Run, to: Walk, when: ["Speed < 2"]}
  - {from: Idle, to: Hop, when: [Jump]}
  - {from: Hop, to: Idle, after: 0.1}
  - {from: Cheer, to: Idle, after: 0.5}
)";

std::shared_ptr<const AnimatorController> Machine() {
  std::string error;
  auto c = AnimatorController::Parse(kMachine, "machine.yaml", &error);
  EXPECT_TRUE(c) << error;
  return c;
}

// The warnings and errors among the captured lines.
std::vector<std::string> Complaints(const test_support::LogCapture& log) {
  std::vector<std::string> found;
  for (const auto& line : log)
    if (line.type == engine::LogType::Warning || line.type == engine::LogType::Error) found.push_back(line.message);
  return found;
}

TEST(Animator, TransitionsFollowBoolAndFloatConditions) {
  struct Step {
    const char* action;  // what the game sets before the frame
    const char* state;   // the state after it
  };
  const Step steps[] = {
      {"", "Idle"},        {"Move=1", "Walk"}, {"Speed=3", "Run"},  {"Move=0", "Run"},  // Run has no way to Idle
      {"Speed=1", "Walk"}, {"", "Idle"},       {"Speed=5", "Idle"}, {"Move=1", "Walk"},
      {"", "Run"},  // one transition a frame: Walk first, then Run
  };
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  auto& a = GameObject::Create("Hero").AddComponent<Animator>();
  a.SetController(Machine());
  for (const Step& s : steps) {
    std::string act = s.action;
    if (act == "Move=1") a.SetBool("Move", true);
    if (act == "Move=0") a.SetBool("Move", false);
    if (act.rfind("Speed=", 0) == 0) a.SetFloat("Speed", std::stof(act.substr(6)));
    rt.Frame();
    EXPECT_EQ(a.currentStateName(), s.state) << "after '" << s.action << "'";
  }
}

TEST(Animator, TriggerIsUsedUpByTheTransitionItFires) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  auto& a = GameObject::Create("Hero").AddComponent<Animator>();
  a.SetController(Machine());
  a.SetTrigger("Win");
  a.SetTrigger("Win");  // twice before the frame is still once
  rt.Frame();
  EXPECT_EQ(a.currentStateName(), "Cheer");
  Frames(rt, 31);  // 0.5 s later back to Idle, and no second cheer
  EXPECT_EQ(a.currentStateName(), "Idle");
  Frames(rt, 5);
  EXPECT_EQ(a.currentStateName(), "Idle");

  // A trigger no transition can take yet waits for one; ResetTrigger drops it.
  a.SetBool("Move", true);
  rt.Frame();
  ASSERT_EQ(a.currentStateName(), "Walk");
  a.SetTrigger("Jump");
  a.SetBool("Move", false);
  Frames(rt, 2);
  EXPECT_EQ(a.currentStateName(), "Hop");
  Frames(rt, 10);
  EXPECT_EQ(a.currentStateName(), "Idle");
  a.SetTrigger("Jump");
  a.ResetTrigger("Jump");
  rt.Frame();
  EXPECT_EQ(a.currentStateName(), "Idle");
}

TEST(Animator, UnknownParametersWarnOncePerNameAndChangeNothing) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  auto& a = GameObject::Create("Hero").AddComponent<Animator>();
  a.SetController(Machine());
  test_support::LogCapture log;
  a.SetBool("Mvoe", true);
  a.SetBool("Mvoe", true);
  a.SetTrigger("Move");  // a bool, not a trigger
  a.SetTrigger("Move");
  EXPECT_EQ(a.GetFloat("Nothing"), 0.0f);
  rt.Frame();
  EXPECT_EQ(Complaints(log).size(), 3u);
  EXPECT_EQ(a.currentStateName(), "Idle");
  EXPECT_FALSE(a.GetBool("Move"));
}

TEST(Animator, AnimatorWithoutAControllerFileIsInert) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  test_support::LogCapture log;
  auto& a = GameObject::Create("Hero").AddComponent<Animator>();
  a.controller = "../settings";  // never turned into a path
  a.SetBool("Move", true);
  rt.Frame();
  EXPECT_EQ(a.currentStateName(), "");
  ASSERT_GE(Complaints(log).size(), 1u);
  EXPECT_NE(Complaints(log).front().find("not a plain name"), std::string::npos);
}

TEST(Animator, ShippedControllersDeclareTheParametersTheGameSets) {
  struct Case {
    const char* controller;
    std::vector<std::pair<const char*, engine::AnimatorParameterType>> parameters;
  };
  using T = engine::AnimatorParameterType;
  const Case cases[] = {
      {"Protagonist", {{"Move", T::Bool}, {"Wait", T::Bool}, {"Win", T::Trigger}, {"Death", T::Trigger}}},
      {"Enemy", {{"Move", T::Bool}, {"Wait", T::Bool}}},
      {"Helicopter", {{"LadderDown", T::Trigger}, {"LadderUp", T::Trigger}}},
  };
  test_support::World world;
  for (const Case& c : cases) {
    auto& a = GameObject::Create(c.controller).AddComponent<Animator>();
    a.controller = c.controller;
    const AnimatorController* ctrl = a.runtimeController();
    ASSERT_NE(ctrl, nullptr) << c.controller;
    for (auto& [name, type] : c.parameters) {
      int i = ctrl->FindParameter(name);
      ASSERT_GE(i, 0) << c.controller << " " << name;
      EXPECT_EQ(ctrl->parameters[static_cast<size_t>(i)].type, type) << c.controller << " " << name;
    }
  }
}

TEST(Animator, ProtagonistWalksWaitsCheersAndFalls) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  auto& hero = GameObject::Create("Hero");
  auto& a = hero.AddComponent<Animator>();
  a.controller = "Protagonist";
  struct Step {
    bool move;
    const char* trigger;
    const char* state;
  };
  const Step steps[] = {{true, "", "Walk"}, {false, "", "Idle"}, {false, "Win", "Cheer"}, {true, "Death", "Dead"}};
  for (const Step& s : steps) {
    a.SetBool("Move", s.move);
    a.SetBool("Wait", !s.move);
    if (*s.trigger) a.SetTrigger(s.trigger);
    Frames(rt, 30);
    EXPECT_EQ(a.currentStateName(), s.state);
  }
  // Fallen over: turned a quarter about x.
  EXPECT_NEAR(engine::Quaternion::Angle(hero.transform().localRotation(), engine::Quaternion::identity()), 90.0f, 0.1f);
}

// Whatever runs while the animators are stepped (here a log hook on the first animator's refused
// controller) may enable or disable others: one taken out is skipped if it stays disabled and
// stepped once in its place if it came back; one added waits for the next frame. No animator is
// stepped twice in a frame or lost.
TEST(Animator, AnimatorsEnabledOrDisabledWhileTheyAreSteppedAreEachSteppedAtMostOnceAFrame) {
  // Each step moves on by one state once Go is set: Rest -> Once -> Twice.
  const char* steps = R"(
parameters: [{name: Go, type: trigger}]
states: [{name: Rest}, {name: Once}, {name: Twice}]
transitions:
  - {from: Rest, to: Once, when: [Go]}
  - {from: Once, to: Twice, after: 0}
)";
  std::string error;
  auto ctrl = AnimatorController::Parse(steps, "steps.yaml", &error);
  ASSERT_TRUE(ctrl) << error;
  struct Case {
    const char* what;
    bool cEnabledFirst;
    const char* b[2];  // B's state after the first and the second frame
    const char* c[2];
  };
  const Case cases[] = {
      {"B disabled", true, {"Rest", "Rest"}, {"Once", "Twice"}},
      {"B disabled and enabled again", true, {"Once", "Twice"}, {"Once", "Twice"}},
      {"C enabled", false, {"Once", "Twice"}, {"Rest", "Once"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::World world;
    test_support::LogCapture log;
    auto& trouble = GameObject::Create("Trouble").AddComponent<Animator>();
    trouble.controller = "../settings";  // refused, with an error, when it is first stepped
    auto& b = GameObject::Create("B").AddComponent<Animator>();
    auto& other = GameObject::Create("C").AddComponent<Animator>();
    for (Animator* a : {&b, &other}) {
      a->SetController(ctrl);
      a->SetTrigger("Go");
    }
    other.set_enabled(c.cEnabledFirst);
    const std::string what = c.what;
    const int hook = engine::Debug::AddHook([&](const std::string&, const std::string&, engine::LogType type) {
      if (type != engine::LogType::Error) return;
      if (what == "C enabled") {
        other.set_enabled(true);
        return;
      }
      b.set_enabled(false);
      if (what == "B disabled and enabled again") b.set_enabled(true);
    });
    for (int frame = 0; frame < 2; ++frame) {
      world.runtime.Frame();
      EXPECT_EQ(b.currentStateName(), c.b[frame]) << "frame " << frame;
      EXPECT_EQ(other.currentStateName(), c.c[frame]) << "frame " << frame;
    }
    engine::Debug::RemoveHook(hook);
    ASSERT_EQ(Complaints(log).size(), 1u);
  }
}

}  // namespace
