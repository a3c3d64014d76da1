#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

struct Counts {
  int enter = 0, stay = 0, exit = 0;
  bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << "{enter " << c.enter << ", stay " << c.stay << ", exit " << c.exit << "}";
}

// Counts what its object hears, into storage the test owns (the logger may be destroyed).
class TriggerLog : public Component {
 public:
  Counts* counts = nullptr;
  std::vector<std::string>* events = nullptr;
  std::function<void(Collider&)> onEnter;

  void OnTriggerEnter(Collider& c) override {
    ++counts->enter;
    Note("enter", c);
    if (onEnter) onEnter(c);
  }
  void OnTriggerStay(Collider& c) override {
    ++counts->stay;
    Note("stay", c);
  }
  void OnTriggerExit(Collider& c) override {
    ++counts->exit;
    Note("exit", c);
  }

 private:
  void Note(const char* what, Collider& c) {
    if (events) events->push_back(gameObject().name() + " " + what + " " + c.gameObject().name());
  }
};

class TriggerTest : public PhysicsFixture {
 protected:
  std::map<std::string, Counts> heard;
  std::vector<std::string> events;

  TriggerLog& Listen(GameObject& go) {
    auto& log = go.AddComponent<TriggerLog>();
    log.counts = &heard[go.name()];
    log.events = &events;
    return log;
  }

  // The mover crosses the unit box at the origin in 14 steps of 0.3; a 0.25 sphere overlaps it
  // at exactly 5 of them (x = -0.55 ... 0.65).
  void Cross(GameObject& mover) {
    for (int k = 0; k < 14; ++k) {
      mover.transform().set_position({-2.05f + 0.3f * static_cast<float>(k), 0, 0});
      Steps(1);
    }
  }
};

GameObject& MakeZone(bool trigger) { return Box("Zone", Vector3::zero(), Vector3::one(), trigger); }

GameObject& MakeMover(bool trigger) { return Sphere("Mover", {-3, 0, 0}, 0.25f, trigger); }

struct TriggerCase {
  const char* id;
  const char* what;
  std::function<void()> build;  // makes "Zone" and "Mover" (and maybe "Child", "Child2")
  Counts zone, mover, child;
};

void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.id; }

const Counts kOnce{1, 4, 1}, kNone{};

const TriggerCase kCases[] = {
    {"StaticTriggerKinematicBody", "static trigger, kinematic body",
     [] {
       MakeZone(true);
       Body(MakeMover(false), true);
     },
     kOnce, kOnce, kNone},
    {"StaticTriggerDynamicBody", "static trigger, dynamic body moved by its transform",
     [] {
       MakeZone(true);
       Body(MakeMover(false), false, false);
     },
     kOnce, kOnce, kNone},
    {"StaticTriggerStaticCollider", "static trigger, static collider: no body, no report",
     [] {
       MakeZone(true);
       MakeMover(false);
     },
     kNone, kNone, kNone},
    {"SolidBoxTriggerOnBody", "solid static box, trigger on a kinematic body",
     [] {
       MakeZone(false);
       Body(MakeMover(true), true);
     },
     kOnce, kOnce, kNone},
    {"TwoTriggers", "two triggers, one on a body",
     [] {
       MakeZone(true);
       Body(MakeMover(true), true);
     },
     kOnce, kOnce, kNone},
    {"TwoSolids", "two solid colliders never report",
     [] {
       MakeZone(false);
       Body(MakeMover(false), true);
     },
     kNone, kNone, kNone},
    {"KinematicZoneStaticMover", "kinematic trigger zone, static collider moved through it",
     [] {
       Body(MakeZone(true), true);
       MakeMover(false);
     },
     kOnce, kOnce, kNone},
    {"IgnoredLayers", "layers that ignore each other",
     [] {
       Physics::IgnoreLayerCollision(8, 9);
       MakeZone(true).set_layer(8);
       Body(MakeMover(false), true).gameObject().set_layer(9);
     },
     kNone, kNone, kNone},
    {"ChildTriggerOfBody", "child trigger of a body: the child and the body's object hear it",
     [] {
       MakeZone(false);
       GameObject& mover = GameObject::Create("Mover");
       Body(mover, true);
       Sphere("Child", Vector3::zero(), 0.25f, true).transform().SetParent(&mover.transform(), false);
     },
     kOnce, kOnce, kOnce},
    {"TwoChildrenOfOneBody",
     "two solid children of one body: two pairs",
     [] {
       MakeZone(true);
       GameObject& mover = GameObject::Create("Mover");
       Body(mover, true);
       Sphere("Child", {0, 0, 0.1f}, 0.25f).transform().SetParent(&mover.transform(), false);
       Sphere("Child2", {0, 0, -0.1f}, 0.25f).transform().SetParent(&mover.transform(), false);
     },
     {2, 8, 2},
     {2, 8, 2},
     kOnce},
};

class TriggerTable : public TriggerTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTable, EnterStayExitOncePerPairAndStep) {
  const TriggerCase& c = GetParam();
  SCOPED_TRACE(c.what);
  c.build();
  for (const char* name : {"Zone", "Mover", "Child"})
    if (GameObject* go = GameObject::Find(name)) Listen(*go);
  Cross(*GameObject::Find("Mover"));
  EXPECT_EQ(heard["Zone"], c.zone);
  EXPECT_EQ(heard["Mover"], c.mover);
  EXPECT_EQ(heard["Child"], c.child);
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.id); });

TEST_F(TriggerTest, ExitsComeBeforeEntersInAStep) {
  Box("A", {0, 0, 0}, Vector3::one(), true);
  Box("B", {5, 0, 0}, Vector3::one(), true);
  GameObject& mover = MakeMover(false);
  Body(mover, true);
  Listen(mover);
  mover.transform().set_position({0, 0, 0});
  Steps(1);
  events.clear();
  mover.transform().set_position({5, 0, 0});
  Steps(1);
  EXPECT_EQ(events, (std::vector<std::string>{"Mover exit A", "Mover enter B"}));
}

// One step where pairs end, begin and go on: the exits, then the enters, then the stays, each group
// in the order of the pairs' ids, and each pair heard by its older side first.
TEST_F(TriggerTest, AStepOrdersExitsEntersAndStaysByPair) {
  std::vector<GameObject*> all{&Box("A", {0, 0, 0}, Vector3::one(), true), &Box("B", {5, 0, 0}, Vector3::one(), true),
                               &Box("C", {10, 0, 0}, Vector3::one(), true)};
  auto mover = [&](const char* name, Vector3 at) -> Transform& {
    GameObject& go = Sphere(name, at, 0.25f);
    Body(go, true);
    all.push_back(&go);
    return go.transform();
  };
  Transform& m1 = mover("M1", {0, 0, 0});
  mover("M2", {5, 0, 0});
  Transform& m3 = mover("M3", {10, 0, 0});
  mover("M4", {0, 0, 0.2f});
  for (GameObject* go : all) Listen(*go);
  Steps(1);
  events.clear();
  m1.set_position({10, 0, 0});
  m3.set_position({0, 0, -0.2f});
  Steps(1);
  EXPECT_EQ(events,
            (std::vector<std::string>{"A exit M1", "M1 exit A", "C exit M3", "M3 exit C", "A enter M3", "M3 enter A",
                                      "C enter M1", "M1 enter C", "A stay M4", "M4 stay A", "B stay M2", "M2 stay B"}));
}

// Pairs that nobody hears are still followed, so that a handler added later hears them go on.
TEST_F(TriggerTest, AHandlerAddedLaterHearsAPairGoOn) {
  GameObject& zone = MakeZone(true);
  GameObject& mover = MakeMover(false);
  Body(mover, true);
  mover.transform().set_position(Vector3::zero());
  Steps(2);
  Listen(zone);
  Steps(1);
  EXPECT_EQ(heard["Zone"], (Counts{0, 1, 0}));
  mover.transform().set_position({3, 0, 0});
  Steps(1);
  EXPECT_EQ(heard["Zone"], (Counts{0, 1, 1}));
}

// A trigger's pair keeps its collision test from step to step; a body's part that changes kind or
// size near the trigger is still tested as it is now.
TEST_F(TriggerTest, APartThatChangesIsTestedAsItIsNow) {
  Listen(MakeZone(true));
  GameObject& mover = GameObject::Create("Mover");
  Body(mover, true);
  // Off the zone's corner: their boxes overlap, so the pair is tested (and its test kept), but they do not touch.
  GameObject& part = Sphere("Part", {0.7f, 0.7f, 0}, 0.25f);
  part.transform().SetParent(&mover.transform(), true);
  Steps(2);
  EXPECT_EQ(heard["Zone"], (Counts{}));
  Object::DestroyImmediate(part.GetComponent<SphereCollider>());
  part.AddComponent<BoxCollider>();  // 0.2 to 1.2 on x and y: in it
  Steps(2);
  EXPECT_EQ(heard["Zone"], (Counts{1, 1, 0}));
  part.GetComponent<BoxCollider>()->set_size({0.2f, 0.2f, 0.2f});  // 0.6 to 0.8: clear again
  Steps(1);
  EXPECT_EQ(heard["Zone"], (Counts{1, 1, 1}));
}

// A pair that stands still is not tested again from step to step; whatever moves either side, the
// pair is tested as it is now, in the same step. Each case starts with the mover's sphere off the
// zone's corner (boxes overlapping, shapes apart), brings one side in (0.1 nearer on x and y, or grown), then back.
struct StandingCase {
  const char* what;
  std::function<void()> build;         // makes "Zone" and "Mover" (and maybe "Part")
  std::function<void(bool in)> shift;  // moves one side in, or back out
};

const Vector3 kOff{0.7f, 0.7f, 0}, kIn{0.6f, 0.6f, 0};

// Gives its body a velocity of `push` on x and y for one fixed step (0.1 at 5 units/s), then stops it.
struct OneStepPush : Component {
  float push = 0;
  void FixedUpdate() override {
    gameObject().GetComponent<Rigidbody>()->set_velocity(Vector3(push, push, 0));
    push = 0;
  }
};

void ShiftTransform(const char* name, Vector3 out, Vector3 in, bool toIn) {
  GameObject::Find(name)->transform().set_position(toIn ? in : out);
}

const StandingCase kStanding[] = {
    {"a static trigger moved by its transform",
     [] {
       MakeZone(true);
       Body(Sphere("Mover", kOff, 0.25f), true);
     },
     [](bool in) { ShiftTransform("Zone", Vector3::zero(), Vector3(0.1f, 0.1f, 0), in); }},
    {"a trigger moved with its kinematic body",
     [] {
       Body(MakeZone(true), true);
       Sphere("Mover", kOff, 0.25f);
     },
     [](bool in) { ShiftTransform("Zone", Vector3::zero(), Vector3(0.1f, 0.1f, 0), in); }},
    {"a static collider moved by its transform",
     [] {
       Body(MakeZone(true), true);
       Sphere("Mover", kOff, 0.25f);
     },
     [](bool in) { ShiftTransform("Mover", kOff, kIn, in); }},
    {"a static collider grown where it stands",
     [] {
       Body(MakeZone(true), true);
       Sphere("Mover", kOff, 0.25f);
     },
     [](bool in) { GameObject::Find("Mover")->GetComponent<SphereCollider>()->set_radius(in ? 0.35f : 0.25f); }},
    {"a kinematic body moved by its transform",
     [] {
       MakeZone(true);
       Body(Sphere("Mover", kOff, 0.25f), true);
     },
     [](bool in) { ShiftTransform("Mover", kOff, kIn, in); }},
    {"a kinematic body moved by MovePosition",
     [] {
       MakeZone(true);
       Body(Sphere("Mover", kOff, 0.25f), true);
     },
     [](bool in) { GameObject::Find("Mover")->GetComponent<Rigidbody>()->MovePosition(in ? kIn : kOff); }},
    {"a dynamic body moved by the simulation",
     [] {
       MakeZone(true);
       GameObject& mover = Sphere("Mover", kOff, 0.25f);
       Body(mover, false, false);
       mover.AddComponent<OneStepPush>();
     },
     [](bool in) { GameObject::Find("Mover")->GetComponent<OneStepPush>()->push = in ? -5.0f : 5.0f; }},
    {"a body's part moved within the body",
     [] {
       MakeZone(true);
       GameObject& mover = GameObject::Create("Mover");
       mover.transform().set_position(kOff);
       Body(mover, true);
       Sphere("Part", kOff, 0.25f).transform().SetParent(&mover.transform(), true);
     },
     [](bool in) {
       GameObject::Find("Part")->transform().set_localPosition(in ? Vector3(-0.1f, -0.1f, 0) : Vector3::zero());
     }},
};

class StandingPair : public TriggerTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(StandingPair, IsTestedAsItIsNowOnceEitherSideMoves) {
  const StandingCase& c = kStanding[GetParam()];
  SCOPED_TRACE(c.what);
  c.build();
  Listen(*GameObject::Find("Zone"));
  Steps(3);
  ASSERT_EQ(heard["Zone"], (Counts{}));
  c.shift(true);
  Steps(1);
  EXPECT_EQ(heard["Zone"], (Counts{1, 0, 0}));
  Steps(2);
  EXPECT_EQ(heard["Zone"], (Counts{1, 2, 0}));
  c.shift(false);
  Steps(1);
  EXPECT_EQ(heard["Zone"], (Counts{1, 2, 1}));
}

INSTANTIATE_TEST_SUITE_P(Ways, StandingPair, ::testing::Range<size_t>(0, std::size(kStanding)));

// Which trigger messages a component type handles (the physics world sends the others nowhere).
struct Deaf : Component {};
struct ExitOnly : Component {
  void OnTriggerExit(Collider&) override {}
};
struct InheritsAll : TriggerLog {};
class PrivateStay : public Component {
  void OnTriggerStay(Collider&) override {}
};
static_assert(TriggerMessagesOf<Deaf>() == 0);
static_assert(TriggerMessagesOf<Transform>() == 0);
static_assert(TriggerMessagesOf<ExitOnly>() == kTriggerExit);
static_assert(TriggerMessagesOf<InheritsAll>() == kAllTriggerMessages);
static_assert(TriggerMessagesOf<PrivateStay>() == kTriggerStay);  // out of sight here: counted as handled

// A handler that destroys what entered must not bring anything down, and the pair still ends.
class DestroyOnEnter : public TriggerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DestroyOnEnter, IsSafeAndEndsThePair) {
  bool immediate = GetParam();
  TriggerLog& zone = Listen(MakeZone(true));
  zone.onEnter = [immediate](Collider& other) {
    if (immediate)
      Object::DestroyImmediate(&other.gameObject());
    else
      Object::Destroy(&other.gameObject());
  };
  GameObject& mover = MakeMover(false);
  Body(mover, true);
  Listen(mover);
  mover.transform().set_position(Vector3::zero());
  Steps(5);
  EXPECT_EQ(GameObject::Find("Mover"), nullptr);
  EXPECT_EQ(heard["Zone"], (Counts{1, 0, 1}));
  EXPECT_EQ(heard["Mover"], (Counts{}));  // it was on its way out before its turn came
}

INSTANTIATE_TEST_SUITE_P(Modes, DestroyOnEnter, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "DestroyImmediate" : "Destroy");
                         });

// A collider that leaves while overlapping ends its pairs at once, with itself as the argument.
struct LeaveCase {
  const char* id;
  std::function<void(GameObject& mover)> leave;
  std::function<void(GameObject& mover)> comeBack;  // empty when it cannot
  Counts moverHears;
};

const LeaveCase kLeaves[] = {
    {"ColliderDisabled",
     [](GameObject& m) { m.GetComponent<Collider>()->set_enabled(false); },
     [](GameObject& m) { m.GetComponent<Collider>()->set_enabled(true); },
     {1, 2, 1}},
    {"ObjectDeactivated",
     [](GameObject& m) { m.SetActive(false); },
     [](GameObject& m) { m.SetActive(true); },
     {1, 2, 0}},
    {"DestroyedImmediately", [](GameObject& m) { Object::DestroyImmediate(&m); }, nullptr, {1, 2, 0}},
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.id; }

class LeaveWhileInside : public TriggerTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveWhileInside, DeliversExitAtOnce) {
  const LeaveCase& c = GetParam();
  Listen(MakeZone(true));
  std::string exitArg;
  GameObject& zone = *GameObject::Find("Zone");
  struct ArgLog : Component {
    std::string* arg;
    void OnTriggerExit(Collider& other) override { *arg = other.gameObject().name(); }
  };
  zone.AddComponent<ArgLog>().arg = &exitArg;
  GameObject& mover = MakeMover(false);
  Body(mover, true);
  Listen(mover);
  mover.transform().set_position(Vector3::zero());
  Steps(3);
  ASSERT_EQ(heard["Zone"], (Counts{1, 2, 0}));

  c.leave(mover);
  EXPECT_EQ(heard["Zone"], (Counts{1, 2, 1}));
  EXPECT_EQ(exitArg, "Mover");
  EXPECT_EQ(heard["Mover"], c.moverHears);
  Steps(3);
  EXPECT_EQ(heard["Zone"], (Counts{1, 2, 1}));
  if (c.comeBack) {
    c.comeBack(mover);
    Steps(1);
    EXPECT_EQ(heard["Zone"], (Counts{2, 2, 1}));
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveWhileInside, ::testing::ValuesIn(kLeaves),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.id); });

TEST_F(TriggerTest, DestroyedObjectsLeaveTheSimulationAtOnce) {
  Listen(MakeZone(true));
  GameObject& mover = MakeMover(false);
  Body(mover, true);
  mover.transform().set_position(Vector3::zero());
  Steps(2);
  Object::Destroy(&mover);  // freed at the end of the frame
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, Vector3::down()), 10, Physics::AllLayers, hit));
  Steps(3);
  EXPECT_EQ(heard["Zone"], (Counts{1, 1, 1}));
}

}  // namespace
}  // namespace physics_test
