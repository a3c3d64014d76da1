// The runtime's FixedUpdate, Update and LateUpdate passes visit only the components whose type
// overrides the callback. Whatever the callbacks do to the scene meanwhile, the calls must be the
// ones a plain walk over every live component makes, in the same order: each scenario runs twice,
// once on the runtime's own passes and once with that plain walk made by hand at the head of every
// pass (Runtime::ForEachLiveComponent, each component's callback called as a pass calls it), and
// the two journals must match.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

enum class Pass { Fixed, Update, Late };
const char* Name(Pass p) { return p == Pass::Fixed ? "Fixed" : p == Pass::Update ? "Update" : "Late"; }

// What one visit does to the scene.
enum class Act {
  AddToOther,      // a new object with a component of every callback
  AddToTarget,     // the same component added to the target object
  AddAndToggle,    // a new one, disabled and enabled again before its Start
  Disable,         // the target object's first component
  Reenable,        // disabled and enabled again: live again, after the others
  DestroyNow,      // the target object, at once
  DestroyPartNow,  // the target object's first component, at once
  DestroyLater,    // the target object, at the end of the frame
  Deactivate,      // the target object
  Reactivate,      // the target object, off and on again
  Throw,           // the visited callback throws once it is recorded
};

struct Row {
  const char* name;
  Pass pass;
  int frame;
  const char* who;  // the object whose first visit in that pass and frame acts
  Act act;
  const char* target;
};

struct Scenario {
  std::vector<std::string> journal;
  std::map<std::string, Ref<GameObject>> objects;
  const Row* row = nullptr;
  bool fired = false;
  int frame = 0;
  bool byHand = false;    // the plain walk runs at the head of each pass...
  bool suppress = false;  // ...and the runtime's own calls after it are not the ones checked
};
Scenario* g_s = nullptr;

struct Probe : Component {
  explicit Probe(std::string label) : label_(std::move(label)) {}
  std::string label_;
  void Note(const std::string& what) { g_s->journal.push_back(std::to_string(g_s->frame) + " " + what + " " + label_); }
  void Start() override { Note("Start"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Visit(Pass p);
};

// Every callback; none; and each one alone (one of them out of sight: counted as overriding).
struct All : Probe {
  using Probe::Probe;
  void FixedUpdate() override { Visit(Pass::Fixed); }
  void Update() override { Visit(Pass::Update); }
  void LateUpdate() override { Visit(Pass::Late); }
};
struct Quiet : Probe {
  using Probe::Probe;
};
struct FixedOnly : Probe {
  using Probe::Probe;
  void FixedUpdate() override { Visit(Pass::Fixed); }
};
struct LateOnly : Probe {
  using Probe::Probe;
  void LateUpdate() override { Visit(Pass::Late); }
};
class PrivateUpdate : public Probe {
 public:
  using Probe::Probe;

 private:
  void Update() override { Visit(Pass::Update); }
};
static_assert(FrameCallbacksOf<All>() ==
              ((1 << kFixedUpdateCallback) | (1 << kUpdateCallback) | (1 << kLateUpdateCallback)));
static_assert(FrameCallbacksOf<Quiet>() == 0 && FrameCallbacksOf<Transform>() == 0);
static_assert(FrameCallbacksOf<FixedOnly>() == 1 << kFixedUpdateCallback);
static_assert(FrameCallbacksOf<PrivateUpdate>() == 1 << kUpdateCallback);

GameObject& Target(const Row& row) { return *g_s->objects.at(row.target); }
Component& FirstPart(GameObject& go) { return *go.components()[1]; }

void Perform(const Row& row) {
  switch (row.act) {
    case Act::AddToOther: {
      GameObject& go = GameObject::Create("new");
      go.AddComponent<All>("new");
      break;
    }
    case Act::AddToTarget:
      Target(row).AddComponent<All>(std::string(row.target) + "+");
      break;
    case Act::AddAndToggle: {
      All& c = GameObject::Create("toggled").AddComponent<All>("toggled");
      c.set_enabled(false);
      c.set_enabled(true);
      break;
    }
    case Act::Disable:
      FirstPart(Target(row)).set_enabled(false);
      break;
    case Act::Reenable:
      FirstPart(Target(row)).set_enabled(false);
      FirstPart(Target(row)).set_enabled(true);
      break;
    case Act::DestroyNow:
      Object::DestroyImmediate(&Target(row));
      break;
    case Act::DestroyPartNow:
      Object::DestroyImmediate(&FirstPart(Target(row)));
      break;
    case Act::DestroyLater:
      Object::Destroy(&Target(row));
      break;
    case Act::Deactivate:
      Target(row).SetActive(false);
      break;
    case Act::Reactivate:
      Target(row).SetActive(false);
      Target(row).SetActive(true);
      break;
    case Act::Throw:
      throw std::runtime_error("a failing callback");
  }
}

void Probe::Visit(Pass p) {
  if (g_s->suppress) return;
  Note(Name(p));
  const Row& row = *g_s->row;
  if (g_s->fired || row.pass != p || row.frame != g_s->frame || gameObject().name() != row.who) return;
  g_s->fired = true;
  Note("acts");
  Perform(row);
}

// First in the live order, so that its callback opens each pass; in the walk by hand it makes the
// pass's calls itself over every live component, as the runtime's pass over all of them did.
struct Conductor : Component {
  void FixedUpdate() override { Walk(&Component::FixedUpdate); }
  void Update() override { Walk(&Component::Update); }
  void LateUpdate() override { Walk(&Component::LateUpdate); }
  void Walk(void (Component::*fn)()) {
    if (!g_s->byHand || walking_) return;
    walking_ = true;
    g_s->suppress = false;
    Runtime::Current().ForEachLiveComponent([&](Component& c) {
      try {
        (c.*fn)();
      } catch (const std::exception& e) {
        Debug::LogException(e);
      }
    });
    g_s->suppress = true;
    walking_ = false;
  }
  bool walking_ = false;
};

std::vector<std::string> Journal(const Row& row, bool byHand) {
  Scenario s;
  s.row = &row;
  s.byHand = byHand;
  g_s = &s;
  {
    Runtime rt({});
    rt.time().fixedDeltaTime = 0.008f;  // two fixed steps in most frames
    GameObject::Create("conductor").AddComponent<Conductor>();
    auto make = [&](const char* name) -> GameObject& {
      GameObject& go = GameObject::Create(name);
      s.objects[name] = Ref<GameObject>(go);
      return go;
    };
    make("a").AddComponent<All>("a");
    GameObject& b = make("b");
    b.AddComponent<LateOnly>("b");
    b.AddComponent<PrivateUpdate>("b2");
    make("q").AddComponent<Quiet>("q");
    make("c").AddComponent<FixedOnly>("c");
    GameObject& d = make("d");
    d.AddComponent<All>("d");
    d.AddComponent<Quiet>("d2");
    make("e").AddComponent<All>("e");
    for (s.frame = 1; s.frame <= 5; ++s.frame) rt.Frame();
  }
  g_s = nullptr;
  EXPECT_TRUE(s.fired) << row.name << ": the acting visit never came";
  return s.journal;
}

TEST(FrameCallbackPasses, VisitTheOverridingComponentsAsAPlainWalkOverAllLiveOnesWould) {
  Debug::SetConsoleEcho(false);
  const Row rows[] = {
      {"a new object, from Update", Pass::Update, 2, "a", Act::AddToOther, ""},
      {"a new object, from FixedUpdate", Pass::Fixed, 2, "c", Act::AddToOther, ""},
      {"a component more on a live object", Pass::Late, 2, "d", Act::AddToTarget, "d"},
      {"added, then toggled before its Start", Pass::Update, 2, "e", Act::AddAndToggle, ""},
      {"a later one disabled", Pass::Update, 2, "a", Act::Disable, "e"},
      {"an earlier one disabled", Pass::Late, 2, "e", Act::Disable, "a"},
      {"a later one re-enabled", Pass::Update, 2, "a", Act::Reenable, "e"},
      {"an earlier one re-enabled", Pass::Update, 2, "e", Act::Reenable, "a"},
      {"itself re-enabled", Pass::Late, 2, "a", Act::Reenable, "a"},
      {"one of two parts re-enabled", Pass::Fixed, 3, "c", Act::Reenable, "b"},
      {"a later object destroyed at once", Pass::Update, 2, "b", Act::DestroyNow, "d"},
      {"itself destroyed at once", Pass::Fixed, 2, "e", Act::DestroyNow, "e"},
      {"a part destroyed at once", Pass::Late, 2, "a", Act::DestroyPartNow, "b"},
      {"destroyed at the end of the frame", Pass::Update, 2, "a", Act::DestroyLater, "e"},
      {"an object deactivated", Pass::Late, 2, "a", Act::Deactivate, "d"},
      {"an object off and on again", Pass::Update, 2, "a", Act::Reactivate, "d"},
      {"an earlier object off and on again", Pass::Fixed, 3, "e", Act::Reactivate, "a"},
      {"a callback throws", Pass::Update, 2, "b", Act::Throw, ""},
  };
  for (const Row& row : rows) {
    const std::vector<std::string> passes = Journal(row, false);
    const std::vector<std::string> plainWalk = Journal(row, true);
    EXPECT_EQ(passes, plainWalk) << row.name;
  }
}

}  // namespace
