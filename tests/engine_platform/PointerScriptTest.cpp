// Pointer commands of input scripts reach colliders and widgets as a player's hand would.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/engine/LogCapture.h"
#include "tests/support/engine/World.h"

using namespace engine;

namespace {

// Counts the mouse callbacks it receives, so a test can tell a press that never arrived from one
// that arrived twice.
struct Presses : Component {
  int downs = 0, ups = 0;
  void OnMouseDown() override { ++downs; }
  void OnMouseUp() override { ++ups; }
};

class PointerScript : public ::testing::Test {
 protected:
  // The camera is set up before any script plays: it stands at (0, 10, -10) and looks at the
  // origin, so the world points near the origin that the scripts name lie in its view.
  void SetUp() override {
    script = &Runtime::Get<InputScript>();
    GameObject& cam = GameObject::Create("Main Camera");
    cam.set_tag("MainCamera");
    cam.AddComponent<Camera>();
    cam.transform().set_position({0, 10, -10});
    cam.transform().LookAt({0, 0, 0});
  }
  // Loads the text and runs frames until the script ends, fails or has used 600 frames; the cap
  // keeps a script that never ends from hanging the test. Load errors and run failures come back
  // through the same string, and an empty one means that neither happened.
  std::string Play(const std::string& text) {
    std::string error;
    if (!script->LoadText(text, "t", &error)) return error;
    for (int i = 0; i < 600 && !script->finished() && !script->failed(); ++i) rt.Frame();
    return script->failed() ? script->failure() : std::string();
  }
  test_support::LogCapture log;
  test_support::World world;
  // Bound to a member of world, so world has to stay declared above it: members are initialised in
  // the order of declaration.
  Runtime& rt = world.runtime;
  InputScript* script = nullptr;
};

}  // namespace

TEST_F(PointerScript, PressWorldAndReleaseReachTheColliderUnderThePointer) {
  GameObject& box = GameObject::Create("Box");
  box.AddComponent<BoxCollider>();
  auto& p = box.AddComponent<Presses>();
  // The press lands on the box, then the pointer travels for half a second to (5, 0, 5) before the
  // release. The two closing frames give the release time to be delivered before the counts are
  // read.
  EXPECT_EQ(Play("press-world 0 0.5 0\nmove-world 5 0 5 0.5\nrelease\nframes 2\n"), "");
  EXPECT_EQ(p.downs, 1);
  EXPECT_EQ(p.ups, 1) << "the release goes to the pressed object wherever the pointer is";
}

TEST_F(PointerScript, ClickPressesAndReleasesOverTheNamedWidget) {
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<EventSystem>();
  GameObject& button = GameObject::Create("StartButton");
  button.transform().SetParent(&canvas.transform());
  auto& rect = button.AddComponent<RectTransform>();
  rect.SetFixed({0.5f, 0.5f}, {0, 0}, {300, 120});
  button.AddComponent<Image>();
  auto& b = button.AddComponent<Button>();
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  EXPECT_EQ(Play("frames 1\nclick StartButton\nframes 2\n"), "");
  EXPECT_EQ(clicks, 1);
  // Play hands back load and run errors alike, so this check holds at whichever stage the name is
  // looked up.
  EXPECT_NE(Play("click NoSuchButton\n").find("no active object named 'NoSuchButton'"), std::string::npos);
}

// Commands with no frame between them: each press and release is seen where its command aimed it,
// not where the next command has already moved the pointer.
TEST_F(PointerScript, BackToBackPointerCommandsEachLandWhereTheyWereAimed) {
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<EventSystem>();
  std::map<std::string, int> clicks;
  std::map<std::string, RectTransform*> rects;
  // std::pair deduces const char* for both names, although the literals differ in length, so the
  // two entries share one type and can stand in one list.
  for (auto [name, x] : {std::pair{"Left", 0.25f}, std::pair{"Right", 0.75f}}) {
    GameObject& button = GameObject::Create(name);
    button.transform().SetParent(&canvas.transform());
    rects[name] = &button.AddComponent<RectTransform>();
    rects[name]->SetFixed({x, 0.5f}, {0, 0}, {200, 120});
    button.AddComponent<Image>();
    // The listener owns a copy of the name because it outlives this pass of the loop, while clicks
    // belongs to the whole test and can be held by reference.
    button.AddComponent<Button>().onClick.AddListener([&clicks, n = std::string(name)] { ++clicks[n]; });
  }
  // A frame has to pass before at() reads the rectangles, and the case table below calls at()
  // while it is being built.
  rt.Frame();
  auto at = [&](const char* name) {
    Vector2 c = rects[name]->screenRect().center();
    return std::to_string(c.x) + " " + std::to_string(c.y);
  };
  // The counts are the clicks expected on each button. In the fourth case the later move must not
  // take the click away from Left; in the last one the press is on Left and the release on Right,
  // so neither button is clicked.
  struct Case {
    std::string script;
    int left, right;
  } cases[] = {
      {"click Left\nclick Right\n", 1, 1},
      {"click Right\nclick Left\nclick Right\n", 1, 2},
      {"click Left\npress " + at("Right") + "\nrelease\n", 1, 1},
      {"click Left\nmove " + at("Right") + "\n", 1, 0},
      {"press " + at("Left") + "\nmove " + at("Right") + "\nrelease\n", 0, 0},
  };
  // All cases share one canvas and one pair of buttons, so the counts are cleared first. Reading a
  // missing key below inserts 0, which is what an unclicked button should show.
  for (const Case& c : cases) {
    clicks.clear();
    EXPECT_EQ(Play(c.script + "frames 3\n"), "") << c.script;
    EXPECT_EQ(clicks["Left"], c.left) << c.script;
    EXPECT_EQ(clicks["Right"], c.right) << c.script;
  }
}

TEST_F(PointerScript, BadPointerArgumentsAreRefusedBeforeTheRun) {
  // In order: a missing coordinate, a word in place of a number, a negative duration, an argument
  // too many and a missing name. No frame is run here, so the refusal has to come from LoadText
  // itself.
  for (const char* bad : {"press 1\n", "press-world 1 2 x\n", "move-world 1 2 3 -1\n", "release now\n", "click\n"}) {
    std::string error;
    EXPECT_FALSE(script->LoadText(bad, "t", &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(PointerScript, APressThatBeginsOnAWidgetDoesNotReachTheColliderBehindIt) {
  GameObject& box = GameObject::Create("Box");
  box.AddComponent<BoxCollider>();
  auto& p = box.AddComponent<Presses>();
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<EventSystem>();
  GameObject& panel = GameObject::Create("Panel");
  panel.transform().SetParent(&canvas.transform());
  // The panel is stretched over its parent and carries an Image but no Button: a plain graphic is
  // enough to keep the press from the box.
  panel.AddComponent<RectTransform>().SetStretch();
  panel.AddComponent<Image>();
  EXPECT_EQ(Play("frames 1\npress-world 0 0.5 0\nrelease\nframes 2\n"), "");
  EXPECT_EQ(p.downs, 0);
}
