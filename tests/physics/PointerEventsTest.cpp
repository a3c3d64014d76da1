/*
 * Checks which objects hear mouse presses and releases by queuing mouse input, running frames and
 * comparing a shared list of strings. Each test places boxes carrying a PressLog through Target;
 * Press and Release then queue a move and a button change and run one frame. The components append
 * to the fixture's log, so the expected vectors check recipient, order and count at once. Entries
 * pile up until a test clears the log.
 */
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PointerEvents.h"
#include "engine/render/Camera.h"

namespace physics_test {
namespace {

class PressLog : public Component {
 public:
  // Points at the fixture's vector without owning it; set it before the first event, since both
  // handlers write through it.
  std::vector<std::string>* log = nullptr;
  void OnMouseDown() override { log->push_back("down " + gameObject().name()); }
  void OnMouseUp() override { log->push_back("up " + gameObject().name()); }
};

// A main camera 10 units in front of the origin, looking along +z at it; the screen's centre is
// the origin.
class PointerEventsTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    input = &Runtime::Get<InputSystem>();
    GameObject& cam = GameObject::Create("Main Camera");
    // The tag, not the object's name, makes this the main camera: NoMainCameraNoPresses changes
    // only the tag and presses stop.
    cam.set_tag("MainCamera");
    cam.transform().set_position({0, 0, -10});
    cam.AddComponent<Camera>();
  }

  GameObject& Target(const std::string& name, Vector3 position, bool trigger = false) {
    GameObject& go = Box(name, position, Vector3::one(), trigger);
    go.AddComponent<PressLog>().log = &log;
    return go;
  }

  void Press(Vector2 at) {
    // The move is queued ahead of the button so that the press lands at the new position within
    // the same frame.
    input->QueueMouseMove(at);
    input->QueueMouseButton(0, true);
    rt.Frame();
  }
  void Release(Vector2 at) {
    input->QueueMouseMove(at);
    input->QueueMouseButton(0, false);
    rt.Frame();
  }

  Vector2 centre() const { return {rt.screenWidth / 2.0f, rt.screenHeight / 2.0f}; }

  InputSystem* input = nullptr;
  std::vector<std::string> log;
};

TEST_F(PointerEventsTest, PressGoesToEveryComponentOfTheHitObjectAndTheReleaseFollowsIt) {
  GameObject& target = Target("Target", Vector3::zero());
  auto& disabled = target.AddComponent<PressLog>();
  disabled.log = &log;
  disabled.set_enabled(false);  // hears presses too; it decides itself whether to care
  Target("Other", {5, 0, 0});

  Press(centre());
  EXPECT_EQ(log, (std::vector<std::string>{"down Target", "down Target"}));
  log.clear();
  rt.Frame();
  EXPECT_TRUE(log.empty());  // nothing while held
  Release({10, 10});         // far from the target
  EXPECT_EQ(log, (std::vector<std::string>{"up Target", "up Target"}));
  log.clear();

  Press({10, 10});  // over nothing
  Release(centre());
  EXPECT_TRUE(log.empty());
}

TEST_F(PointerEventsTest, TriggersCatchPressesUnlessSwitchedOffAndIgnoreRaycastIsSkipped) {
  Target("Target", Vector3::zero());
  // The veil's near face is at z = -3.5, 6.5 units from the camera, and the target's is at -0.5,
  // 9.5 units away, so the veil is hit first.
  GameObject& veil = Target("Veil", {0, 0, -3}, /*trigger=*/true);
  Press(centre());
  Release(centre());
  EXPECT_EQ(log, (std::vector<std::string>{"down Veil", "up Veil"}));
  log.clear();

  Runtime::TryGet<PointerEvents>()->hitTriggers = false;
  Press(centre());
  Release(centre());
  EXPECT_EQ(log, (std::vector<std::string>{"down Target", "up Target"}));
  log.clear();

  Runtime::TryGet<PointerEvents>()->hitTriggers = true;
  veil.set_layer(Physics::IgnoreRaycastLayer);
  Press(centre());
  Release(centre());
  EXPECT_EQ(log, (std::vector<std::string>{"down Target", "up Target"}));
}

TEST_F(PointerEventsTest, ReleaseOfADestroyedOrInactiveObjectGoesNowhere) {
  GameObject& target = Target("Target", Vector3::zero());
  Press(centre());
  target.SetActive(false);
  Release(centre());
  EXPECT_EQ(log, (std::vector<std::string>{"down Target"}));

  target.SetActive(true);
  log.clear();
  Press(centre());
  // Destroyed at once rather than at the end of a frame, so the object is already gone when the
  // release is handled.
  Object::DestroyImmediate(&target);
  Release(centre());
  EXPECT_EQ(log, (std::vector<std::string>{"down Target"}));
  EXPECT_EQ(Runtime::TryGet<PointerEvents>()->pressed(), nullptr);
}

TEST_F(PointerEventsTest, NoMainCameraNoPresses) {
  Target("Target", Vector3::zero());
  GameObject::Find("Main Camera")->set_tag("Untagged");
  Press(centre());
  Release(centre());
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace physics_test
