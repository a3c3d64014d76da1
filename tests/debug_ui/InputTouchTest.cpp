// The touch tracker: direction with dead zone and maximum length, the dragged-along centre, the
// event order of one press, and presses that begin on a widget being ignored throughout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/input/InputTouch.h"
#include "tests/debug_ui/InputFixture.h"

namespace debug_ui_test {
namespace {

using engine::Vector2;

class InputTouchTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    touch = &InputTouch::Instance();
    ids.push_back(InputTouch::OnDown.Add([this] { events.push_back("down"); }));
    ids.push_back(InputTouch::OnClicking.Add([this] { events.push_back("clicking"); }));
    ids.push_back(InputTouch::OnUp.Add([this] {
      events.push_back("up");
      upCenter = touch->Center();
      upDirection = touch->Direction();
    }));
  }
  void TearDown() override {
    InputTouch::OnDown.Clear();
    InputTouch::OnClicking.Clear();
    InputTouch::OnUp.Clear();
    InputFixture::TearDown();
  }

  InputTouch* touch = nullptr;
  std::vector<StaticEvent::Id> ids;
  std::vector<std::string> events;
  Vector2 upCenter, upDirection;
};

TEST_F(InputTouchTest, DirectionHasADeadZoneAndAMaximumLength) {
  struct Case {
    float dx;
    bool fixed;
    float direction;
    float centerMove;
  } cases[] = {
      {0.5f, false, 0, 0},  // inside the dead zone
      {10, false, 10, 0},
      {50, false, 30, 20},  // the centre is dragged along to exactly `radius` behind the pointer
      {50, true, 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("dx " + std::to_string(c.dx) + (c.fixed ? " fixed" : " follow"));
    touch->deadZone = 1;
    touch->radius = 30;
    touch->isFixed = c.fixed;
    Down({500, 500});
    EXPECT_EQ(touch->Center().x, 500);
    Move({500 + c.dx, 500});
    EXPECT_NEAR(touch->Direction().x, c.direction, 1e-4f);
    EXPECT_NEAR(touch->Direction().y, 0, 1e-4f);
    EXPECT_NEAR(touch->Center().x, 500 + c.centerMove, 1e-4f);
    EXPECT_EQ(touch->TouchPoint().x, 500 + c.dx);
    Up();
  }
}

TEST_F(InputTouchTest, OnePressRaisesDownClickingEachHeldFrameThenUpBeforeTheReset) {
  Down({300, 300});
  EXPECT_EQ(events, (std::vector<std::string>{"down", "clicking"}));  // both in the frame of the press
  EXPECT_TRUE(touch->Clicking());
  EXPECT_FALSE(touch->Moved());
  Move({310, 300});
  EXPECT_TRUE(touch->Moved());
  Frames(1);  // held without moving: still one clicking per frame
  EXPECT_EQ(events.size(), 4u);
  Up();
  EXPECT_EQ(events.back(), "up");
  EXPECT_EQ(upCenter.x, 300);  // handlers of up still see the press
  EXPECT_EQ(upDirection.x, 10);
  EXPECT_FALSE(touch->Clicking());
  EXPECT_FALSE(touch->Moved());
  EXPECT_EQ(touch->Center().x, 0);
  EXPECT_EQ(touch->Direction().x, 0);
  EXPECT_EQ(touch->LastPoint().x, 310);  // kept by the reset
  Frames(2);
  EXPECT_EQ(events.size(), 5u);
}

TEST_F(InputTouchTest, APressThatBeginsOnAWidgetIsIgnoredForItsWholeLength) {
  engine::Button& button = MakeCornerButton();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  Down({100, 100});
  EXPECT_TRUE(touch->IsTouchUI());
  Move({600, 600});  // off the button: still the same ignored press
  Move({700, 600});
  Up();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(touch->Clicking());
  // The next press, off the widget, is tracked.
  Down({600, 600});
  EXPECT_FALSE(touch->IsTouchUI());
  EXPECT_EQ(events.front(), "down");
}

TEST_F(InputTouchTest, WithoutAnEventSystemNothingCountsAsTheInterface) {
  MakeCornerButton();
  engine::Object::DestroyImmediate(engine::GameObject::Find("EventSystem"));
  Down({100, 100});
  EXPECT_FALSE(touch->IsTouchUI());
  EXPECT_EQ(events.front(), "down");
}

}  // namespace
}  // namespace debug_ui_test
