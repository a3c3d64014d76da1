// The on-screen joystick: shown only during a press unless it springs, the handle kept within the
// radius of a fixed ring, the ring following the dragged-along centre, and registration that
// never doubles.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/input/InputTouch.h"
#include "game/input/JoyStick.h"
#include "tests/debug_ui/InputFixture.h"

namespace debug_ui_test {
namespace {

using engine::Vector2;

class JoyStickTest : public InputFixture {
 protected:
  void TearDown() override {
    InputTouch::OnDown.Clear();
    InputTouch::OnClicking.Clear();
    InputTouch::OnUp.Clear();
    InputFixture::TearDown();
  }

  engine::RectTransform& Part(engine::GameObject& parent, const char* name) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.transform().SetParent(&parent.transform(), false);
    auto& rect = go.AddComponent<engine::RectTransform>();
    // Anchored where the canvas's coordinates start; the rest position is (540, 260).
    rect.SetFixed({0, 0}, {540, 260}, {100, 100});
    rect.pivot = {0.5f, 0.5f};
    go.AddComponent<engine::Image>().raycastTarget = false;
    return rect;
  }

  // Built inactive, configured, then switched on: it registers when it wakes, as in a scene file.
  JoyStick& Make(JoyStick::JoyType type, bool spring) {
    engine::GameObject& go = engine::GameObject::Create("JoyStick");
    go.SetActive(false);
    go.transform().SetParent(&canvas->gameObject().transform(), false);
    go.AddComponent<engine::RectTransform>().SetStretch();
    JoyStick& js = go.AddComponent<JoyStick>();
    js.background = engine::Ref<engine::RectTransform>(&Part(go, "Background"));
    js.handle = engine::Ref<engine::RectTransform>(&Part(go, "Handle"));
    js.type = type;
    js.spring = spring;
    go.SetActive(true);
    return js;
  }

  // Where a part is drawn: the centre of its rectangle on screen.
  static Vector2 OnScreen(const engine::Ref<engine::RectTransform>& part) { return part->screenRect().center(); }
};

TEST_F(JoyStickTest, RegisteringConfiguresTheTrackerAndHidesTheStickBetweenPresses) {
  JoyStick& js = Make(JoyStick::JoyType::Fixed, false);
  EXPECT_TRUE(js.Initialized());
  EXPECT_FALSE(js.gameObject().activeSelf());
  InputTouch& touch = InputTouch::Instance();
  EXPECT_EQ(touch.radius, 100);
  EXPECT_TRUE(touch.isFixed);
  EXPECT_EQ(js.defalutPoint.y, 260);

  Down({400, 800});
  EXPECT_TRUE(js.gameObject().activeSelf());
  EXPECT_NEAR(OnScreen(js.background).x, 400, 1e-3f);
  EXPECT_NEAR(OnScreen(js.background).y, 800, 1e-3f);
  EXPECT_NEAR(OnScreen(js.handle).x, 400, 1e-3f);
  // Fixed, radius 100: 150 px right of the press start puts the handle 100 right of the ring.
  Move({550, 800});
  EXPECT_NEAR(OnScreen(js.handle).x - OnScreen(js.background).x, 100, 1e-3f);
  EXPECT_NEAR(OnScreen(js.handle).y, OnScreen(js.background).y, 1e-3f);
  EXPECT_NEAR(OnScreen(js.background).x, 400, 1e-3f);  // a fixed ring stays
  Up();
  EXPECT_FALSE(js.gameObject().activeSelf());
  EXPECT_EQ(js.handle->anchoredPosition.y, 260);
  EXPECT_EQ(js.background->anchoredPosition.y, 260);
}

TEST_F(JoyStickTest, AFollowRingTrailsThePointerAndASpringStickStaysVisible) {
  JoyStick& js = Make(JoyStick::JoyType::Follow, true);
  EXPECT_TRUE(js.gameObject().activeSelf());
  EXPECT_FALSE(InputTouch::Instance().isFixed);
  Down({400, 800});
  Move({650, 800});  // 250 right: the centre is dragged to 100 behind the pointer
  EXPECT_NEAR(OnScreen(js.handle).x, 650, 1e-3f);
  EXPECT_NEAR(OnScreen(js.background).x, 550, 1e-3f);
  Up();
  EXPECT_TRUE(js.gameObject().activeSelf());
  EXPECT_EQ(js.background->anchoredPosition.y, 260);
}

TEST_F(JoyStickTest, CancelAndRegisterAgainSubscribesExactlyOnce) {
  JoyStick& js = Make(JoyStick::JoyType::Fixed, false);
  js.Register();  // already registered: nothing more
  js.Cancel();
  js.Cancel();
  EXPECT_EQ(InputTouch::OnDown.Count(), 0u);
  js.Register();
  js.Register();
  EXPECT_EQ(InputTouch::OnDown.Count(), 1u);
  EXPECT_EQ(InputTouch::OnUp.Count(), 1u);
  EXPECT_EQ(InputTouch::OnClicking.Count(), 1u);
  engine::Object::DestroyImmediate(&js.gameObject());
  EXPECT_EQ(InputTouch::OnDown.Count(), 0u);
}

}  // namespace
}  // namespace debug_ui_test
