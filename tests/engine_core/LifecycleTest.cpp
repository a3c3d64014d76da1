// The frame order and the callbacks components rely on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

std::vector<std::string>* g_log = nullptr;  // the journal of the running test

// Writes each callback to the journal as tag:callback. The tag is empty until the test sets it, so
// callbacks that run inside AddComponent are recorded as ":Awake" and ":OnEnable".
struct Recorder : Component {
  std::string tag_;
  int updates = 0;
  void Rec(const std::string& what) {
    if (g_log) g_log->push_back(tag_ + ":" + what);
  }
  void Awake() override { Rec("Awake"); }
  void OnEnable() override { Rec("OnEnable"); }
  void Start() override { Rec("Start"); }
  void Update() override {
    ++updates;
    Rec("Update");
  }
  void LateUpdate() override { Rec("LateUpdate"); }
  void OnDisable() override { Rec("OnDisable"); }
  void OnDestroy() override { Rec("OnDestroy"); }
};

// Mixes the steps of a routine with the component's own Update and LateUpdate in one journal, so
// their relative order can be read off it.
struct RoutineUser : Component {
  Routine Run() {
    // Recorded by StartRoutine itself: the body runs up to its first co_await before any frame
    // does.
    if (g_log) g_log->push_back("routine:begin");
    co_await NextFrame{};
    if (g_log) g_log->push_back("routine:after-frame");
    co_await EndOfFrame{};
    if (g_log) g_log->push_back("routine:end-of-frame");
  }
  void Update() override {
    if (g_log) g_log->push_back("user:Update");
  }
  void LateUpdate() override {
    if (g_log) g_log->push_back("user:LateUpdate");
  }
};

// Points g_log at this test's own journal. A Runtime local to the test body is destroyed before
// TearDown, so callbacks from its destruction still find a live journal; clearing the pointer
// afterwards keeps it from outliving log.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &log;
    Debug::SetConsoleEcho(false);
  }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
};

// The tag comes after AddComponent, so on an active object the first two entries have no tag.
// Tests that compare the journal either clear it after adding or add to an inactive object.
Recorder& Add(GameObject& go, const std::string& tag) {
  auto& r = go.AddComponent<Recorder>();
  r.tag_ = tag;
  return r;
}

}  // namespace

TEST_F(Lifecycle, CreationEnableStartUpdateLateUpdateThenDestructionAtEndOfFrame) {
  Runtime rt({});
  GameObject& go = GameObject::Create("A");
  // Awake and OnEnable run inside AddComponent on an active object; the tag is set afterwards,
  // so name the first two entries by position.
  auto& r = go.AddComponent<Recorder>();
  r.tag_ = "a";
  Ref<Recorder> ref(r);
  rt.Frame();
  // Destroy only marks the object. The second frame still gives it Update and LateUpdate, and then
  // OnDisable and OnDestroy.
  Object::Destroy(&go);
  EXPECT_TRUE(ref) << "a destroyed object lives until the end of the frame";
  // The two checks differ: the Ref still reads as set because the object is in memory, while
  // alive() is false from the moment Destroy is called.
  EXPECT_FALSE(ref.alive());
  rt.Frame();
  EXPECT_FALSE(ref) << "the Ref reads empty once the object is freed";
  std::vector<std::string> expected = {":Awake",   ":OnEnable",    "a:Start",     "a:Update",   "a:LateUpdate",
                                       "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"};
  EXPECT_EQ(log, expected);
}

TEST_F(Lifecycle, RoutinesResumeAfterUpdateAndEndOfFrameAfterLateUpdate) {
  Runtime rt({});
  GameObject& go = GameObject::Create("A");
  auto& u = go.AddComponent<RoutineUser>();
  u.StartRoutine(u.Run());
  rt.Frame();
  // By the second frame the routine has finished, so that frame adds only the two callbacks.
  rt.Frame();
  // Started before the first frame: the wait ends in frame 1, after Update and before LateUpdate;
  // the end-of-frame wait ends after LateUpdate of the same frame.
  std::vector<std::string> expected = {"routine:begin",        "user:Update", "routine:after-frame", "user:LateUpdate",
                                       "routine:end-of-frame", "user:Update", "user:LateUpdate"};
  EXPECT_EQ(log, expected);
}

TEST_F(Lifecycle, ActiveAndEnabledRules) {
  Runtime rt({});
  GameObject& parent = GameObject::Create("P");
  GameObject& child = GameObject::Create("C");
  child.transform().SetParent(&parent.transform());
  Recorder& r = Add(child, "c");
  rt.Frame();
  // Drops the entries of creation and of the first frame, Start among them. Start does not come
  // again below, though the component is enabled anew.
  log.clear();

  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  rt.Frame();  // no Update while the parent is inactive
  // The component already had its OnDisable when the parent went inactive, so disabling it now
  // records nothing.
  r.set_enabled(false);
  parent.SetActive(true);  // disabled component: no OnEnable
  rt.Frame();
  r.set_enabled(true);
  rt.Frame();
  std::vector<std::string> expected = {"c:OnDisable", "c:OnEnable", "c:Update", "c:LateUpdate"};
  EXPECT_EQ(log, expected);
}

TEST_F(Lifecycle, AwakeWaitsForActivationAndStartForEnabling) {
  Runtime rt({});
  GameObject& go = GameObject::Create("A");
  // Inactive before the component is added, so Awake is held back and the tag is already set when
  // it runs.
  go.SetActive(false);
  Recorder& r = Add(go, "a");
  r.set_enabled(false);
  rt.Frame();
  EXPECT_TRUE(log.empty());
  go.SetActive(true);  // Awake even for a disabled component, nothing else
  rt.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake"}));
  // Start comes only now, in the first frame in which the component is enabled on an active
  // object.
  r.set_enabled(true);
  rt.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, DestroyImmediateRunsCallbacksAtOnceAndChildrenGoToo) {
  Runtime rt({});
  GameObject& parent = GameObject::Create("P");
  GameObject& child = GameObject::Create("C");
  child.transform().SetParent(&parent.transform());
  Ref<GameObject> childRef(child);
  rt.Frame();
  // Added after the frame, so the component never gets a Start. It must still receive OnDisable
  // and OnDestroy.
  Add(child, "c");
  log.clear();
  Object::DestroyImmediate(&parent);
  // No frame has run since the call: the child is already freed along with its parent.
  EXPECT_FALSE(childRef);
  EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy"}));
}

TEST_F(Lifecycle, RoutineStopsWhenItsObjectIsDeactivated) {
  Runtime rt({});
  GameObject& go = GameObject::Create("A");
  auto& u = go.AddComponent<RoutineUser>();
  RoutineHandle h = u.StartRoutine(u.Run());
  EXPECT_TRUE(h.running());
  go.SetActive(false);
  // This frame would have resumed the routine and called Update; with the object inactive, neither
  // reaches the journal.
  rt.Frame();
  EXPECT_FALSE(h.running());
  EXPECT_EQ(log, (std::vector<std::string>{"routine:begin"}));
}

namespace {
// Parent waits for Child to end, then for the flag, then throws. Each stage leaves a word in seen,
// so the test can tell how far the routine got.
struct Waiter : Component {
  std::vector<std::string> seen;
  Routine Child() {
    co_await Seconds{0.5f};
    seen.push_back("child");
  }
  Routine Parent() {
    co_await Child();
    seen.push_back("parent");
    // The lambda captures this, so it sees the flag change when the test sets it later.
    co_await Until{[this] { return flag; }};
    seen.push_back("until");
    throw std::runtime_error("boom");
  }
  bool flag = false;
};
}  // namespace

TEST_F(Lifecycle, NestedRoutinesScaledSecondsUntilAndExceptions) {
  Runtime rt({});
  std::vector<std::string> lines;
  // Keeps only exception lines. The hook holds references to locals of this test, so it has to be
  // removed before they go out of scope.
  int hook = Debug::AddHook([&](const std::string& m, const std::string&, LogType t) {
    if (t == LogType::Exception) lines.push_back(m);
  });
  GameObject& go = GameObject::Create("A");
  auto& w = go.AddComponent<Waiter>();
  RoutineHandle h = w.StartRoutine(w.Parent());
  for (int i = 0; i < 29; ++i) rt.Frame();  // 29/60 s < 0.5 s
  EXPECT_TRUE(w.seen.empty());
  // Thirty frames of 1/60 s reach 0.5 s only up to float rounding, so one more frame is run before
  // the check.
  rt.Frame();
  rt.Frame();
  EXPECT_EQ(w.seen, (std::vector<std::string>{"child", "parent"}));
  w.flag = true;
  rt.Frame();
  EXPECT_EQ(w.seen.back(), "until");
  // The exception ends the routine and goes to the log; it does not come out of Frame.
  EXPECT_FALSE(h.running());
  EXPECT_EQ(lines, (std::vector<std::string>{"boom"}));
  Debug::RemoveHook(hook);
}

TEST_F(Lifecycle, TimeScaleZeroHoldsScaledTimeButNotRealTime) {
  Runtime rt({});
  rt.Frame();
  float t0 = Time::time(), r0 = Time::realtimeSinceStartup();
  Time::set_timeScale(0);
  for (int i = 0; i < 10; ++i) rt.Frame();
  EXPECT_FLOAT_EQ(Time::time(), t0);
  // Real time still advances by 1/60 s a frame, ten frames after r0 was read. The frame count also
  // goes on: one frame before the pause and ten during it make 11.
  EXPECT_NEAR(Time::realtimeSinceStartup() - r0, 10.0f / 60.0f, 1e-4);
  EXPECT_EQ(Time::frameCount(), 11);
}

TEST_F(Lifecycle, PersistentObjectsSurviveSceneUnloadAndFindSkipsInactiveUnlessAsked) {
  Runtime rt({});
  Scene& level = rt.CreateScene("Level");
  GameObject& keep = GameObject::Create("Keep", level);
  Add(keep, "k");
  GameObject& hidden = GameObject::Create("Hidden", level);
  Add(hidden, "h");
  hidden.SetActive(false);
  // Moves the object out of Level into the persistent scene, which is why unloading Level leaves
  // it findable.
  rt.DontDestroyOnLoad(keep);
  Ref<GameObject> hiddenRef(hidden);
  // Only Keep's recorder counts here; Hidden's is on an inactive object and needs the true
  // argument.
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
  rt.UnloadScene(level);
  EXPECT_FALSE(hiddenRef);
  EXPECT_NE(GameObject::Find("Keep"), nullptr);
  EXPECT_EQ(&GameObject::Find("Keep")->scene(), &rt.persistentScene());
}

TEST_F(Lifecycle, QuitNotifiesThenDestroysEverything) {
  Runtime rt({});
  struct Quitter : Component {
    void OnApplicationQuit() override { g_log->push_back("quit"); }
    void OnDestroy() override { g_log->push_back("destroy"); }
  };
  GameObject& go = GameObject::Create("A");
  go.AddComponent<Quitter>();
  // Made persistent so that Shutdown is shown to destroy the objects that outlive scenes too.
  rt.DontDestroyOnLoad(go);
  rt.Shutdown();
  EXPECT_EQ(log, (std::vector<std::string>{"quit", "destroy"}));
}

namespace {
struct Late : System {
  int updates = 0;
  void Update() override { ++updates; }
};
// Each N makes a distinct type, which is needed because a runtime accepts just one system of a
// type.
template <int N>
struct Filler : System {};
// Adds systems from inside the Update walk. The TryGet check limits this to the first frame, as
// adding the same types again would throw.
struct Spawner : System {
  void Update() override {
    // Enough additions to make the list move in memory while it is being walked.
    if (!Runtime::TryGet<Late>()) {
      Runtime::Current().AddSystem<Filler<0>>();
      Runtime::Current().AddSystem<Filler<1>>();
      Runtime::Current().AddSystem<Filler<2>>();
      Runtime::Current().AddSystem<Late>();
    }
  }
};
}  // namespace

TEST_F(Lifecycle, ASystemAddedDuringAPhaseIsSafeAndRunsInThatPhase) {
  Runtime rt({});
  rt.AddSystem<Spawner>();
  rt.Frame();
  rt.Frame();
  ASSERT_NE(Runtime::TryGet<Late>(), nullptr);
  // One update in the frame that added it and one in the next. If a new system had to wait for the
  // following frame, the count would be 1.
  EXPECT_EQ(Runtime::TryGet<Late>()->updates, 2);
}

TEST_F(Lifecycle, SystemsAreOneOfEachTypeFoundByTypeAndAMissingOneIsNamed) {
  // Without a runtime, TryGet answers null while Get throws, so callers that may run outside one
  // need TryGet.
  EXPECT_EQ(Runtime::TryGet<Late>(), nullptr);  // no runtime runs
  EXPECT_THROW(Runtime::Get<Late>(), std::logic_error);
  Runtime rt({});
  Late& late = rt.AddSystem<Late>();
  EXPECT_EQ(&Runtime::Get<Late>(), &late);
  EXPECT_THROW(rt.AddSystem<Late>(), std::logic_error);  // one of each kind
  // The refused second add must leave the first instance in place, at the same address.
  EXPECT_EQ(&Runtime::Get<Late>(), &late);
  EXPECT_EQ(Runtime::TryGet<Spawner>(), nullptr);
  try {
    // Get has to throw here. The message must name the missing type and the call that adds the
    // engine's systems.
    Runtime::Get<Spawner>();
    ADD_FAILURE() << "a missing system was returned";
  } catch (const std::logic_error& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("Spawner"));
    EXPECT_THAT(e.what(), ::testing::HasSubstr("AddEngineSystems"));
  }
}
