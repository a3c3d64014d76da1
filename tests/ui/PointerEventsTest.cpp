// Presses and releases routed to widgets: clicks, toggles, sliders, touches.
#include <stdexcept>

#include "UiTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/support/engine/World.h"

namespace ui_test {
namespace {

class PointerEvents : public UiFixture {
 protected:
  PointerEvents() {
    MakeEventSystem();
    canvas = &MakeCanvas();
    button = &MakeButton(canvas->gameObject(), "Button", {0, 0}, {200, 100});  // 440..640 x 910..1010
    button->onClick.AddListener([this] { ++clicks; });
  }
  Canvas* canvas;
  Button* button;
  int clicks = 0;
  const Vector2 on{540, 960}, off{540, 300};
};

TEST_F(PointerEvents, AClickIsAPressAndAReleaseOverTheSameButton) {
  MouseDown(on);
  EXPECT_EQ(clicks, 0) << "nothing on the press";
  EXPECT_TRUE(button->isPressed());
  MouseUp(on);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->isPressed());

  // Dragged off and released elsewhere: no click.
  MouseDown(on);
  MouseMove(off);
  EXPECT_FALSE(button->isPressed()) << "the pressed tint goes when the pointer leaves";
  MouseUp(off);
  EXPECT_EQ(clicks, 1);

  // Dragged off and back before the release: a click.
  MouseDown(on);
  MouseMove(off);
  MouseMove(on);
  EXPECT_TRUE(button->isPressed());
  MouseUp(on);
  EXPECT_EQ(clicks, 2);

  // A press that began elsewhere and is released over the button is no click either.
  MouseDown(off);
  MouseMove(on);
  MouseUp(on);
  EXPECT_EQ(clicks, 2);
}

TEST_F(PointerEvents, APressOnALabelGoesToItsButton) {
  GameObject& label = MakeWidget(button->gameObject(), "Label", {0, 0}, {150, 60});
  label.AddComponent<Text>().text = "开始 Start";
  Click(on);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, NonInteractableWidgetsSwallowPressesWithoutClicks) {
  // A button behind the top one must not get presses that land on the top one.
  GameObject& other = MakeWidget(canvas->gameObject(), "Cover", {0, 0}, {300, 300});
  other.AddComponent<Image>();
  Button& cover = other.AddComponent<Button>();
  int coverClicks = 0;
  cover.onClick.AddListener([&] { ++coverClicks; });

  cover.interactable = false;
  Click(on);
  EXPECT_EQ(coverClicks, 0);
  EXPECT_EQ(clicks, 0) << "the press is consumed by the greyed-out button on top";

  cover.interactable = true;
  auto& group = other.AddComponent<CanvasGroup>();
  group.interactable = false;
  Click(on);
  EXPECT_EQ(coverClicks, 0) << "a canvas group that is not interactable";
  EXPECT_FALSE(cover.IsInteractable());

  group.interactable = true;
  Click(on);
  EXPECT_EQ(coverClicks, 1);

  // Made non-interactable between press and release: no click.
  MouseDown(on);
  cover.interactable = false;
  MouseUp(on);
  EXPECT_EQ(coverClicks, 1);
}

TEST_F(PointerEvents, WithoutAnEventSystemWidgetsTakeNoPresses) {
  EventSystem::current()->gameObject().SetActive(false);
  Click(on);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerEvents, FingersClickIndependentlyAndDoNotDoubleAsTheMouse) {
  Button& second = MakeButton(canvas->gameObject(), "Second", {0, -400}, {200, 100});
  int secondClicks = 0;
  second.onClick.AddListener([&] { ++secondClicks; });
  Vector2 onSecond{540, 560};

  // Finger 0 also drives the mouse button; the button must see one press, not two.
  input->QueueTouch(0, on, TouchPhase::Began);
  input->QueueTouch(1, onSecond, TouchPhase::Began);
  rt.Frame();
  input->QueueTouch(1, onSecond, TouchPhase::Ended);
  rt.Frame();
  EXPECT_EQ(secondClicks, 1);
  EXPECT_EQ(clicks, 0);
  input->QueueTouch(0, on, TouchPhase::Ended);
  rt.Frame();
  rt.Frame();
  EXPECT_EQ(clicks, 1);

  // A cancelled touch is no click.
  input->QueueTouch(2, on, TouchPhase::Began);
  rt.Frame();
  input->QueueTouch(2, on, TouchPhase::Canceled);
  rt.Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, ListenersTiedToAnOwnerStopWithItAndFailuresAreContained) {
  GameObject& screen = GameObject::Create("Screen");
  int owned = 0, after = 0;
  button->onClick.AddListener([] { throw std::runtime_error("listener failed"); });
  button->onClick.AddListener(screen, [&] { ++owned; });
  int token = button->onClick.AddListener([&] { ++after; });
  Click(on);
  EXPECT_EQ(owned, 1);
  EXPECT_EQ(after, 1) << "a throwing listener does not stop the others";
  EXPECT_TRUE(Logged("listener failed"));

  Object::DestroyImmediate(&screen);
  button->onClick.RemoveListener(token);
  Click(on);
  EXPECT_EQ(owned, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(PointerEvents, AButtonDestroyedDuringItsPressGetsNoRelease) {
  MouseDown(on);
  Object::DestroyImmediate(&button->gameObject());
  MouseUp(on);  // must not touch the freed button
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerEvents, ToggleFlipsOnClickAndNotifiesOnlyOnChange) {
  GameObject& go = MakeWidget(canvas->gameObject(), "Toggle", {0, 400}, {100, 100});  // centre (540, 1360)
  go.AddComponent<Image>();
  Toggle& toggle = go.AddComponent<Toggle>();
  std::vector<bool> values;
  toggle.onValueChanged.AddListener([&](bool v) { values.push_back(v); });
  ASSERT_TRUE(toggle.isOn());

  Click({540, 1360});
  EXPECT_FALSE(toggle.isOn());
  Click({540, 1360});
  EXPECT_TRUE(toggle.isOn());
  toggle.set_isOn(true);  // no change, no event
  toggle.set_isOn(false);
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_EQ(values, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(toggle.isOn());

  toggle.interactable = false;
  Click({540, 1360});
  EXPECT_TRUE(toggle.isOn());
}

TEST_F(PointerEvents, SliderFollowsThePressAndTheDragAlongItsTrack) {
  // Track 500 units wide at the centre (290..790), with a fill and a handle inside.
  GameObject& go = MakeWidget(canvas->gameObject(), "Slider", {0, -600}, {500, 40});  // y 340..380
  Slider& slider = go.AddComponent<Slider>();
  GameObject& track = GameObject::Create("Track");
  track.transform().SetParent(&go.transform(), false);
  track.AddComponent<RectTransform>().SetStretch();
  track.AddComponent<Image>();
  GameObject& fill = MakeWidget(track, "Fill", {0, 0}, {0, 0});
  fill.AddComponent<Image>();
  GameObject& handle = MakeWidget(track, "Handle", {0, 0}, {40, 40});
  handle.AddComponent<Image>();
  slider.fillRect = fill.GetComponent<RectTransform>();
  slider.handleRect = handle.GetComponent<RectTransform>();
  slider.minValue = 0;
  slider.maxValue = 10;
  std::vector<float> values;
  slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });

  MouseDown({290 + 125, 360});  // a quarter along
  EXPECT_NEAR(slider.value(), 2.5f, 1e-4f);
  MouseMove({290 + 400, 360});
  EXPECT_NEAR(slider.value(), 8.0f, 1e-4f);
  MouseMove({2000, 1500});  // far off: clamped, still dragging
  EXPECT_NEAR(slider.value(), 10.0f, 1e-4f);
  MouseUp({2000, 1500});
  ASSERT_EQ(values.size(), 3u);

  // The fill reaches the value and the handle sits on it.
  slider.wholeNumbers = true;
  slider.set_value(3.4f);
  EXPECT_FLOAT_EQ(slider.value(), 3.0f);
  EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->anchorMax.x, 0.3f);
  Rect h = handle.GetComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(h.center().x, 290 + 150, 1e-3f);
  slider.SetValueWithoutNotify(7);
  EXPECT_EQ(values.size(), 4u);
  slider.set_value(99);
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);
}

// Scenes need no setup beyond the engine's systems: widgets made before the first frame take its press.
TEST(PointerEventsFreshRuntime, WidgetsMadeBeforeTheFirstFrameTakeItsPress) {
  Debug::SetConsoleEcho(false);
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  Screen::SetSize(1080, 1920);
  InputSystem& input = Runtime::Get<InputSystem>();
  GameObject::Create("EventSystem").AddComponent<EventSystem>();
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& go = GameObject::Create("Button");
  go.transform().SetParent(&canvas.transform(), false);
  go.AddComponent<RectTransform>().SetFixed({0.5f, 0.5f}, {0, 0}, {200, 100});
  go.AddComponent<Image>();
  int clicks = 0;
  go.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  rt.Frame();
  input.QueueMouseMove({540, 960});
  input.QueueMouseButton(0, true);
  rt.Frame();
  input.QueueMouseButton(0, false);
  rt.Frame();
  EXPECT_EQ(clicks, 1);
  Debug::SetConsoleEcho(true);
}

}  // namespace
}  // namespace ui_test
