// Scene files: loading over frames, references, Instantiate, and the one-line errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/EngineSystems.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ParsedFileCache.h"
#include "engine/scene/SceneDump.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/engine/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

enum class Mood { Calm, Angry };
// Names are looked up by the enumerator's value, so their order must follow Mood. The array is
// static because the returned span only points at it. A value outside the list is reported with
// these names, as in "'Happy' is not one of Calm, Angry".
[[maybe_unused]] std::span<const char* const> EnumNames(Mood) {
  static const char* const names[] = {"Calm", "Angry"};
  return names;
}

// A plain record, not a component, used as a list element. A key the file leaves out keeps its
// default: the second point of kLevel gives no wait and so stays at 0.
struct Waypoint {
  Vector3 at;
  float wait = 0;
  void Describe(FieldVisitor& v) {
    v("at", at);
    v("wait", wait);
  }
};

// Has a field of each kind these tests read from a file: numbers, text, an enumeration, lists of
// values and of records, and references to a component and to an object. awoke is left out of
// Describe, so only Awake can set it.
struct SceneProbe : Component {
  float speed = 1;
  int count = 0;
  std::string label;
  Mood mood = Mood::Calm;
  std::vector<int> numbers;
  std::vector<Waypoint> path;
  Ref<Transform> target;
  Ref<GameObject> other;
  bool awoke = false;
  // The strings are the keys a scene file may use under this component. A key not named here, such
  // as 'sped', is an error and is not skipped.
  void Describe(FieldVisitor& v) override {
    v("speed", speed);
    v("count", count);
    v("label", label);
    v("mood", mood);
    v("numbers", numbers);
    v("path", path);
    v("target", target);
    v("other", other);
  }
  void Awake() override { awoke = true; }
};
// Makes the type known by name, so that "type: SceneProbe" in a file can create one.
BR_REGISTER_COMPONENT(SceneProbe);

class SceneFiles : public ::testing::Test {
 protected:
  // The log hook goes in before the runtime is built, so errors logged while it starts are
  // collected too. Only messages of type Error are kept, which lets the tests below assert an
  // exact number of them.
  void SetUp() override {
    Debug::SetConsoleEcho(false);
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    hook = Debug::AddHook([this](const std::string& m, const std::string&, LogType t) {
      if (t == LogType::Error) errors.push_back(m);
    });
    RuntimeConfig cfg;
    cfg.assetsDir = dir.string();
    rt = std::make_unique<Runtime>(cfg);
    engine::AddEngineSystems(*rt);
  }
  // The runtime goes first, while the hook and the errors list it fills still exist. The hook
  // captures this fixture, so it must be removed before the fixture is destroyed.
  void TearDown() override {
    rt.reset();
    Debug::RemoveHook(hook);
  }
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // next line loads it. An existing file is replaced, which the tests use to edit scenes and
  // prefabs.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

  test_support::TempDir dir{"br_scene"};
  int hook = 0;
  std::vector<std::string> errors;
  std::unique_ptr<Runtime> rt;
};

// The references are paths from the top of the scene: target names a child through its parent,
// other a root object. The label is not ASCII, to show that UTF-8 text comes through unchanged.
const char* kLevel = R"(# a small level
objects:
  - name: Cameras
    children:
      - name: Prepare
        position: [0, 10, -5]
  - name: Enemy
    tag: Enemy
    layer: 9
    rotation: [0, 90, 0]
    components:
      - type: SceneProbe
        speed: 2.5
        count: 3
        label: "敌人"
        mood: Angry
        numbers: [1, 2, 3]
        path:
          - {at: [1, 0, 2], wait: 0.5}
          - {at: [3, 0, 4]}
        target: Cameras/Prepare
        other: Cameras
)";

}  // namespace

// Follows one load through its two stages: the scene is built but held back, then activated. Until
// activation it can be found by name, yet it does not count as loaded and its components have not
// woken.
TEST_F(SceneFiles, LoadsOverSeveralFramesHoldsAtNinetyPercentAndWakesOnActivation) {
  Write("scenes/Level_01.yaml", kLevel);
  auto op = SceneManager::LoadSceneAsync("Level_01");
  // Set before the first frame runs, or the load could activate the scene before the checks below
  // see it waiting.
  op->allowSceneActivation = false;
  EXPECT_NE(SceneManager::GetSceneByName("Level_01"), nullptr) << "a loading scene can be looked up";
  EXPECT_FALSE(SceneManager::GetSceneByName("Level_01")->isLoaded());
  // More frames than this small scene needs, so the operation is seen resting at 0.9 and not
  // merely passing through it.
  for (int i = 0; i < 5; ++i) rt->Frame();
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(FindObjectOfType<SceneProbe>(), nullptr) << "nothing wakes before activation";
  op->allowSceneActivation = true;
  // One frame after permission is given is enough to activate the scene and finish the operation.
  rt->Frame();
  ASSERT_TRUE(op->isDone());
  EXPECT_TRUE(op->error().empty());
  SceneProbe* p = FindObjectOfType<SceneProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->awoke);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->label, "敌人");
  EXPECT_EQ(p->mood, Mood::Angry);
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(p->path.size(), 2u);
  EXPECT_FLOAT_EQ(p->path[0].wait, 0.5f);
  EXPECT_FLOAT_EQ(p->path[1].at.z, 4.0f);
  ASSERT_TRUE(p->target);
  EXPECT_EQ(p->target->gameObject().name(), "Prepare");
  EXPECT_EQ(p->other->name(), "Cameras");
  EXPECT_EQ(p->gameObject().layer(), 9);
  EXPECT_TRUE(p->gameObject().CompareTag("Enemy"));
  EXPECT_NE(DumpLoadedObjects().find("Level_01 | Enemy | active"), std::string::npos);
}

TEST_F(SceneFiles, ErrorsNameFileLineAndFieldAndLeaveNothingBehind) {
  // Expected texts are substrings of the logged error. Those with a line number begin right where
  // the file name ends: 'sped' stands on the fifth line of its text, hence ":5:".
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"objects:\n  - name: A\n    components:\n      - type: Nope\n",
       ":4: component of object 'A': unknown component 'Nope'"},
      {"objects:\n  - name: A\n    components:\n      - type: SceneProbe\n        sped: 2\n",
       ":5: field 'sped' of SceneProbe on object 'A': unknown field"},
      {"objects:\n  - name: A\n    components:\n      - type: SceneProbe\n        speed: fast\n",
       ":5: field 'speed' of SceneProbe on object 'A': expected a number"},
      {"objects:\n  - name: A\n    components:\n      - type: SceneProbe\n        target: B/C\n",
       ":5: field 'target' of SceneProbe on object 'A': unresolved reference 'B/C'"},
      {"objects:\n  - name: A\n    components:\n      - type: SceneProbe\n        mood: Happy\n",
       ":5: field 'mood' of SceneProbe on object 'A': 'Happy' is not one of Calm, Angry"},
      {"objects:\n  - name: A\n  position: [1, 2\n", ": not valid YAML"},
      {"objects:\n  - name: A\n    colour: red\n", ":3: field 'colour' of an object: unknown field"},
      // Shapes of YAML that are valid but name no field or no value.
      {"objects:\n  - ? [a]\n    : 1\n", ":2: a key of an object: expected a field name, not a list"},
      {"? {x: 1}\n: 2\n", ":1: a key of the file: expected a field name"},
      {"objects:\n  - name: A\n    components:\n      - type: SceneProbe\n        ? [speed]\n        : 2\n",
       ":5: a key of SceneProbe on object 'A': expected a field name"},
      {"objects:\n  - name: A\n    position: [.inf, 0, 0]\n", ":3: position of object 'A': expected a finite number"},
      {"objects:\n  - name: A\n    children: &c\n      - name: B\n        children: *c\n",
       "children nested deeper than 64 levels"},
  };
  // Each case overwrites the same Broken.yaml and loads it again, so a case also shows that the
  // failure before it left nothing in the way.
  for (auto& c : cases) {
    errors.clear();
    Write("scenes/Broken.yaml", c.text);
    auto op = SceneManager::LoadSceneAsync("Broken");
    for (int i = 0; i < 4 && !op->isDone(); ++i) rt->Frame();
    ASSERT_TRUE(op->isDone()) << c.text;
    // One mistake gives exactly one error, with no further messages following from it. ASSERT is
    // used because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_NE(errors[0].find("Broken.yaml"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(SceneManager::GetSceneByName("Broken"), nullptr) << "nothing half-loaded stays";
    EXPECT_EQ(FindObjectOfType<SceneProbe>(true), nullptr);
  }
}

// Aliases let a few lines name a part many times over; a file that would build without end is refused.
TEST_F(SceneFiles, AFileThatBuildsTooMuchThroughAliasesIsRefusedAndLeavesNothingBehind) {
  // Objects: four of the previous list in each of nine lists, 4^9 objects in all.
  std::string objects = "objects:\n  - name: Root\n    children: &l0 [{name: x}, {name: x}, {name: x}, {name: x}]\n";
  // Each list holds four objects whose children are the list before it. l0 stands for 4 objects,
  // l1 for 4 + 4 * 4 = 20, l2 for 4 + 4 * 20 = 84, and so on. The nesting stays far below 64
  // levels, so the depth limit is not what stops this file.
  for (int i = 1; i <= 9; ++i) {
    std::string prev = "{name: x, children: *l" + std::to_string(i - 1) + "}";
    objects += "  - name: R" + std::to_string(i) + "\n    children: &l" + std::to_string(i) + " [" + prev + ", " +
               prev + ", " + prev + ", " + prev + "]\n";
  }
  // List elements: one component with a thousand numbers, named two hundred times.
  std::string numbers = "objects:\n  - name: A\n    components: [&c {type: SceneProbe, numbers: [0";
  for (int i = 1; i < 1000; ++i) numbers += ", 0";
  numbers += "]}";
  // The anchored component and its 199 aliases make 200 components of 1000 numbers each, so
  // 200,000 list elements would be built from a short text.
  for (int i = 1; i < 200; ++i) numbers += ", *c";
  numbers += "]\n";
  for (const std::string& text : {objects, numbers}) {
    errors.clear();
    Write("scenes/Huge.yaml", text);
    // The synchronous load reports failure by its return value; the reason is found only in the
    // log.
    EXPECT_FALSE(SceneManager::LoadScene("Huge"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Huge.yaml:"), std::string::npos) << errors[0];
    // Both texts must end in the same message, as objects, components and list elements count
    // against one shared limit.
    EXPECT_NE(errors[0].find("objects, components and list elements"), std::string::npos) << errors[0];
    EXPECT_EQ(SceneManager::GetSceneByName("Huge"), nullptr);
    EXPECT_EQ(FindObjectOfType<SceneProbe>(true), nullptr);
  }
}

// Check returns the error as text, or an empty string when the scene builds. It needs no file on
// disk: the second argument is just the name used in messages.
TEST_F(SceneFiles, CheckBuildsTextInTheStagingSceneAndDropsIt) {
  EXPECT_EQ(SceneFile::Check(kLevel, "Level.yaml"), "");
  EXPECT_EQ(SceneFile::Check("objects:\n  - ? [a]\n    : 1\n", "Bad.yaml"),
            "Bad.yaml:2: a key of an object: expected a field name, not a list, a map or nothing");
  // rfind with position 0 matches only at the start of the string, so this asks whether the
  // message begins with the file name and leaves the parser's own wording open.
  EXPECT_EQ(SceneFile::Check("objects: [", "Cut.yaml").rfind("Cut.yaml:", 0), 0u);
  // yaml-cpp names the character it trips over raw; the error stays one line.
  EXPECT_EQ(SceneFile::Check(std::string("\xff\0\n", 3), "Bin.yaml"),
            "Bin.yaml:2: not valid YAML: unknown escape character: \\n");
  // Holds after the good text as well as the bad ones: even a scene that built without error is
  // removed from staging again.
  EXPECT_TRUE(rt->stagingScene().GetRootGameObjects().empty());
  EXPECT_EQ(FindObjectOfType<SceneProbe>(true), nullptr);
}

TEST_F(SceneFiles, SceneNamesThatAreNotPlainAreRefusedBeforeAnyFileIsOpened) {
  // Path separators, dots, spaces and the empty name are all refused. The operation comes back
  // already done, without a frame being run.
  for (const char* name : {"../etc/passwd", "a/b", "", "Level 01", "..", "x.yaml"}) {
    errors.clear();
    auto op = SceneManager::LoadSceneAsync(name);
    EXPECT_TRUE(op->isDone());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("is not a plain name"), std::string::npos) << errors[0];
  }
  // A plain name with no file behind it passes the name check and fails later with another
  // message. errors still holds the last entry of the loop, so the new one is read from the back.
  EXPECT_FALSE(SceneManager::LoadScene("Missing"));
  EXPECT_NE(errors.back().find("does not exist"), std::string::npos);
}

TEST_F(SceneFiles, UnloadByNameAndActiveScene) {
  Write("scenes/A.yaml", "objects:\n  - name: InA\n");
  Write("scenes/B.yaml", "objects:\n  - name: InB\n");
  ASSERT_TRUE(SceneManager::LoadScene("A"));
  // Additive keeps A loaded beside B, and A stays the active scene because loading B this way does
  // not take over that role.
  ASSERT_TRUE(SceneManager::LoadScene("B", LoadSceneMode::Additive));
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
  auto op = SceneManager::UnloadSceneAsync("A");
  ASSERT_NE(op, nullptr);
  // Unloading finishes during a frame. A was the active scene, so the role passes to B, the one
  // that is left.
  rt->Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
  EXPECT_EQ(GameObject::Find("InA"), nullptr);
  // With no loaded scene of that name there is no operation to wait for, so the result is null and
  // not a finished operation.
  EXPECT_EQ(SceneManager::UnloadSceneAsync("A"), nullptr);
}

// KeepParsed hands over a document in advance and the next load of that file uses it, provided the
// file still holds what it held then. After a later write the kept document is dropped and the
// file is read.
TEST_F(SceneFiles, ALoadTakesTheDocumentParsedAheadUnlessTheFileChangedSince) {
  struct Case {
    const char* what;
    bool rewrite;
    const char* found;
  };
  const Case cases[] = {
      {"an unchanged file is not parsed again", false, "Kept"},
      {"a file written since is parsed anew", true, "Rewritten"},
  };
  for (const Case& c : cases) {
    const std::string file = SceneFile::ScenePath("A");
    // Three different object names tell the sources apart: InFile is what the disk holds at first,
    // Kept is only in the document handed over, and Rewritten is only in the later edit.
    Write("scenes/A.yaml", "objects:\n  - name: InFile\n");
    // A document that differs from the file shows which of the two was built.
    SceneManager::KeepParsed(file, SceneFile::ParseText("objects:\n  - name: Kept\n", file));
    // One in the second round too, because the load of the first round used up its document.
    EXPECT_EQ(SceneManager::keptDocuments(), 1u) << c.what;
    if (c.rewrite) Write("scenes/A.yaml", "objects:\n  - name: Rewritten\n");
    ASSERT_TRUE(SceneManager::LoadScene("A")) << c.what;
    EXPECT_NE(GameObject::Find(c.found), nullptr) << c.what;
    EXPECT_EQ(GameObject::Find("InFile"), nullptr) << c.what;
    EXPECT_EQ(SceneManager::keptDocuments(), 0u) << c.what << ": taken once";
  }
}

// A reference to something inside the copied object must lead to the copy's own part, while a
// reference to something outside must still lead to the same object as before.
TEST_F(SceneFiles, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
  Write("scenes/L.yaml", R"(objects:
  - name: Outside
  - name: Enemy
    components:
      - type: SceneProbe
        target: Enemy/Eye
        other: Outside
    children:
      - name: Eye
)");
  ASSERT_TRUE(SceneManager::LoadScene("L"));
  GameObject* original = GameObject::Find("Enemy");
  ASSERT_NE(original, nullptr);
  GameObject& clone = Instantiate(*original, Vector3{1, 2, 3}, Quaternion::identity());
  auto* p = clone.GetComponent<SceneProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->awoke);
  EXPECT_EQ(clone.name(), "Enemy(Clone)");
  // The original's target is Enemy/Eye, which was copied along with it, so the clone has to point
  // at its own first child.
  EXPECT_EQ(&p->target->gameObject(), &clone.transform().GetChild(0).gameObject());
  EXPECT_EQ(p->other.get(), GameObject::Find("Outside"));
  EXPECT_FLOAT_EQ(clone.transform().position().y, 2.0f);

  // A prefab file holds a single map under "object", where a scene holds a list under "objects".
  Write("prefabs/Bullet.yaml", "object:\n  name: Bullet\n  components:\n    - type: SceneProbe\n      speed: 9\n");
  GameObject* b = Instantiate(PrefabRef{"Bullet"});
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->GetComponent<SceneProbe>()->speed, 9.0f);
  // A name that is a path yields null and no exception, so a caller has to check the pointer.
  EXPECT_EQ(Instantiate(PrefabRef{"../x"}), nullptr);
}

// Overrides apply from the inside out: Crate, then BigCrate, then the instance in the scene. Layer
// 9 comes through from Crate, the scale from BigCrate, and the position (1, 2, 3) is replaced by
// the scene's (5, 0, 0).
TEST_F(SceneFiles, PrefabInstancesMergeTheirOverridesAndPrefabsNest) {
  Write("prefabs/Crate.yaml", R"(object:
  name: Crate
  layer: 9
  position: [1, 2, 3]
  components:
    - type: SceneProbe
      speed: 9
      label: wood
  children:
    - name: Lid
      position: [0, 1, 0]
)");
  // A prefab made of a prefab: its own overrides come first, the scene's on top of them.
  Write("prefabs/BigCrate.yaml", "object:\n  prefab: Crate\n  scale: [2, 2, 2]\n");
  // Keeper reaches into the instance by the name given here, Crate_A, and not by the prefab's own
  // name.
  Write("scenes/Yard.yaml", R"(objects:
  - prefab: BigCrate
    name: Crate_A
    position: [5, 0, 0]
    components:
      - type: SceneProbe
        speed: 3
    children:
      - name: Lid
        position: [0, 4, 0]
      - name: Label
  - name: Keeper
    components:
      - type: SceneProbe
        target: Crate_A/Lid
)");
  ASSERT_TRUE(SceneManager::LoadScene("Yard"));
  GameObject* crate = GameObject::Find("Crate_A");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->layer(), 9);
  EXPECT_EQ(crate->transform().position(), (Vector3{5, 0, 0}));
  EXPECT_EQ(crate->transform().localScale(), (Vector3{2, 2, 2}));
  auto* probe = crate->GetComponent<SceneProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_FLOAT_EQ(probe->speed, 3.0f);
  EXPECT_EQ(probe->label, "wood") << "fields the instance does not name keep the prefab's values";
  EXPECT_EQ(crate->GetComponents<SceneProbe>().size(), 1u) << "a component of the prefab's type is merged, not added";
  // Children are matched by name. Lid exists in the prefab and is changed in place, its height
  // going from 1 to 4; Label has no match and is added after it. That makes two children, not
  // three.
  ASSERT_EQ(crate->transform().childCount(), 2);
  EXPECT_FLOAT_EQ(crate->transform().GetChild(0).localPosition().y, 4.0f);
  EXPECT_EQ(crate->transform().GetChild(1).gameObject().name(), "Label");
  // The path must lead to the merged Lid itself, so object addresses are compared and not names.
  EXPECT_EQ(&GameObject::Find("Keeper")->GetComponent<SceneProbe>()->target->gameObject(),
            &crate->transform().GetChild(0).gameObject());
}

TEST_F(SceneFiles, APrefabIsParsedOnceForAllItsInstancesAndAgainWhenItsTextChanges) {
  Write("prefabs/Crate.yaml", "object:\n  name: Crate\n  components:\n    - type: SceneProbe\n      speed: 9\n");
  Write("scenes/Yard.yaml", R"(objects:
  - prefab: Crate
    name: A
    components:
      - type: SceneProbe
        speed: 3
  - prefab: Crate
    name: B
  - name: Stack
    children:
      - prefab: Crate
        name: C
)");
  // Returns -1, a speed no file here uses, when the object or its component is missing, so the
  // comparison fails with a message and no null pointer is followed.
  auto speedOf = [](const char* name) {
    GameObject* go = GameObject::Find(name);
    return go && go->GetComponent<SceneProbe>() ? go->GetComponent<SceneProbe>()->speed : -1.0f;
  };
  // parses() is a running total over all loads, so the numbers below are compared with earlier
  // ones and not reset.
  ParsedFileCache& prefabs = Runtime::Get<SceneManager>().parsedFiles();
  ASSERT_TRUE(SceneManager::LoadScene("Yard"));
  // Three instances, one of them nested under Stack, cost a single parse. Loading the scene a
  // second time adds none.
  EXPECT_EQ(prefabs.parses(), 1u);
  // One instance's overrides never reach the others through the shared document.
  EXPECT_FLOAT_EQ(speedOf("A"), 3.0f);
  EXPECT_FLOAT_EQ(speedOf("B"), 9.0f);
  EXPECT_FLOAT_EQ(speedOf("C"), 9.0f);
  ASSERT_TRUE(SceneManager::LoadScene("Yard"));
  EXPECT_EQ(prefabs.parses(), 1u);
  EXPECT_FLOAT_EQ(speedOf("B"), 9.0f);

  // The same size, written at once: only the text tells the edit apart.
  Write("prefabs/Crate.yaml", "object:\n  name: Crate\n  components:\n    - type: SceneProbe\n      speed: 7\n");
  ASSERT_TRUE(SceneManager::LoadScene("Yard"));
  // The edit costs one more parse, again shared by all three instances. B shows the new 7, while A
  // keeps its own override of 3.
  EXPECT_EQ(prefabs.parses(), 2u);
  EXPECT_FLOAT_EQ(speedOf("B"), 7.0f);
  EXPECT_FLOAT_EQ(speedOf("A"), 3.0f);

  // A broken prefab fails every load until it is mended.
  Write("prefabs/Crate.yaml", "object: [\n");
  // Two rounds, because the second load must fail as the first did and name the same file, not
  // fall back on the last good document.
  for (int i = 0; i < 2; ++i) {
    errors.clear();
    EXPECT_FALSE(SceneManager::LoadScene("Yard"));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("prefabs/Crate.yaml"), std::string::npos) << errors[0];
  }
  // Once the text is valid again, the next load succeeds with no other step to clear the failure.
  Write("prefabs/Crate.yaml", "object:\n  name: Crate\n  components:\n    - type: SceneProbe\n      speed: 5\n");
  ASSERT_TRUE(SceneManager::LoadScene("Yard"));
  EXPECT_FLOAT_EQ(speedOf("C"), 5.0f);
}

// A map inside a component is merged key by key, not replaced whole. The instance gives only a
// color, so lit and the float list must still come from the prefab.
TEST_F(SceneFiles, AnInstancesRecordFieldKeepsThePrefabsOtherKeys) {
  Write("prefabs/Tile.yaml", R"(object:
  name: Tile
  components:
    - type: MeshRenderer
      material:
        color: [1, 0, 0, 1]
        lit: false
        floats:
        - {name: _GridCellSize, value: 2}
)");
  Write("scenes/Floor.yaml", R"(objects:
  - prefab: Tile
    components:
      - type: MeshRenderer
        material: {color: [0, 1, 0, 1]}
)");
  ASSERT_TRUE(SceneManager::LoadScene("Floor"));
  // The instance has no name of its own, so it is found under the prefab's name.
  auto* r = GameObject::Find("Tile")->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->sharedMaterial->color, Color::green());
  EXPECT_FALSE(r->sharedMaterial->lit);
  EXPECT_FLOAT_EQ(r->sharedMaterial->GetFloat("_GridCellSize"), 2.0f);
}

// Each expected text shows which file gets the blame: the prefab's when it cannot be opened or
// nests without end, the scene's when the instance itself is written wrongly.
TEST_F(SceneFiles, PrefabInstanceMistakesNameTheFileAndLine) {
  // The prefab is an instance of itself, so building it would never end without a limit on the
  // nesting.
  Write("prefabs/Loop.yaml", "object:\n  prefab: Loop\n");
  Write("prefabs/Plain.yaml", "object:\n  name: Plain\n");
  struct Case {
    const char* scene;
    const char* expected;
  } cases[] = {
      {"objects:\n  - prefab: Missing\n", "prefabs/Missing.yaml: cannot open the file"},
      {"objects:\n  - prefab: ../Boot\n", "Bad.yaml:2: prefab: '../Boot' is not a prefab name"},
      {"objects:\n  - prefab: Loop\n", "prefabs/Loop.yaml:2: prefab: prefabs nested too deep"},
      {"objects:\n  - prefab: Plain\n    components: 3\n", "Bad.yaml:3: components: expected a list"},
      {"objects:\n  - prefab: Plain\n    ? [x]\n    : 1\n", "Bad.yaml:3: a key of an object: expected a field name"},
      {"objects:\n  - prefab: Plain\n    children: &c [{name: Plain, children: *c}]\n", "nested deeper than 64"},
  };
  for (const Case& c : cases) {
    Write("scenes/Bad.yaml", c.scene);
    errors.clear();
    EXPECT_FALSE(SceneManager::LoadScene("Bad")) << c.scene;
    bool found = false;
    // A match in one of the logged errors is enough, as this test makes no claim about how many
    // are logged.
    for (auto& e : errors) found = found || e.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.scene << " wanted: " << c.expected << "\ngot: " << (errors.empty() ? "" : errors[0]);
  }
}

// A path that begins with '.' starts from the object holding the component, not from the scene's
// root. The prefab can therefore refer to its own Label without knowing what its instance will be
// called.
TEST_F(SceneFiles, RelativeReferencesPointIntoEachInstanceWhateverItIsCalled) {
  Write("prefabs/Button.yaml", R"(object:
  name: Button
  components:
    - {type: SceneProbe, target: ./Label, other: .}
  children:
    - name: Label
)");
  // The first instance keeps the prefab's name and the second is renamed. The third adds a child
  // under the prefab's Label and overrides target to point at it, while "other: ." still comes
  // from the prefab.
  Write("scenes/Menu.yaml", R"(objects:
  - name: Panel
    children:
      - prefab: Button
      - prefab: Button
        name: Ok
      - prefab: Button
        name: Deep
        children:
          - name: Label
            children: [{name: Inner}]
        components:
          - {type: SceneProbe, target: ./Label/Inner}
)");
  ASSERT_TRUE(SceneManager::LoadScene("Menu")) << (errors.empty() ? "" : errors[0]);
  // Full paths are needed because the three buttons each have a child called Label, and a target
  // that led into a neighbour would otherwise go unnoticed.
  for (const char* path : {"Panel/Button", "Panel/Ok", "Panel/Deep"}) {
    SCOPED_TRACE(path);
    GameObject* button = GameObject::Find(path);
    ASSERT_NE(button, nullptr);
    auto* p = button->GetComponent<SceneProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->other.get(), button) << "'.' is the holding object";
    // Only Deep overrides its target; the other two keep the prefab's ./Label.
    const char* below = std::string(path) == "Panel/Deep" ? "Label/Inner" : "Label";
    EXPECT_EQ(p->target.get(), button->transform().Find(below));
  }

  errors.clear();
  // The component is written on one line, the fourth of the file, and that is the line the message
  // must give for the reference that leads nowhere.
  Write("scenes/Broken.yaml", "objects:\n  - name: A\n    components:\n      - {type: SceneProbe, other: ./Nope}\n");
  EXPECT_FALSE(SceneManager::LoadScene("Broken"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Broken.yaml:4"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("field 'other' of SceneProbe on object 'A': unresolved reference './Nope'"),
            std::string::npos)
      << errors[0];
}
