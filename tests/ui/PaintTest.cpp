// What the canvas would draw, in which order and colour (a recording painter; no GL needed).
#include "UiTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"

namespace ui_test {
namespace {

// Builds small widget trees, paints them into a recorder and checks the resulting list of calls.
// Draw asks the UiSystem for a paint pass directly, so a changed field or a queued press shows in
// the next list. A call's place in the list is its drawing order, and its rectangle and size are
// in pixels, half the canvas units used to build the widgets.
class Paint : public UiFixture {
 protected:
  Paint() : UiFixture(540, 960) {}  // canvas scale 0.5
  // Each call starts with an empty recorder, so a list holds one pass and two lists can be
  // compared by size.
  std::vector<RecordingPainter::Call> Draw() {
    RecordingPainter p;
    Runtime::Get<UiSystem>().PaintWidgets(p);
    return p.calls;
  }
};

TEST_F(Paint, WidgetsDrawInTreeOrderWithTheirSpritesAndSizes) {
  Canvas& canvas = MakeCanvas();
  GameObject& panel = MakeWidget(canvas.gameObject(), "Panel", {0, 0}, {600, 600});
  Image& bg = panel.AddComponent<Image>();
  bg.sprite = SpriteRef{"UI/Common/PanelBackground"};
  bg.imageType = Image::Type::Sliced;
  GameObject& title = MakeWidget(panel, "Title", {0, 200}, {500, 100});
  Text& text = title.AddComponent<Text>();
  text.text = "第一关 First Rescue";
  text.fontSize = 60;
  GameObject& plain = MakeWidget(canvas.gameObject(), "Shade", {0, 0}, {100, 100});
  plain.AddComponent<Image>().color = {0, 0, 0, 0.5f};
  GameObject& hidden = MakeWidget(panel, "Hidden", {0, 0}, {100, 100});
  hidden.AddComponent<Image>();
  hidden.SetActive(false);

  // Parent, then its child, then the parent's next sibling: Panel, Title, Shade. Hidden has an
  // image too but is inactive, so there are three calls, not four.
  auto calls = Draw();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, "sliced");
  EXPECT_EQ(calls[0].detail, "PanelBackground");
  EXPECT_FLOAT_EQ(calls[0].size, 0.5f) << "one sprite pixel is one canvas unit";
  ExpectRect(calls[0].rect, 120, 330, 300, 300);
  EXPECT_EQ(calls[1].kind, "text");
  EXPECT_EQ(calls[1].detail, "第一关 First Rescue");
  EXPECT_FLOAT_EQ(calls[1].size, 30) << "font size is in canvas units";
  EXPECT_EQ(calls[2].kind, "rect");
  EXPECT_EQ(calls[2].color, (Color{0, 0, 0, 0.5f}));
}

TEST_F(Paint, TintsAndGroupAlphaMultiplyIntoTheColour) {
  MakeEventSystem();
  Canvas& canvas = MakeCanvas();
  GameObject& panel = MakeWidget(canvas.gameObject(), "Panel", {0, 0}, {800, 800});
  auto& group = panel.AddComponent<CanvasGroup>();
  group.alpha = 0.5f;
  GameObject& b = MakeWidget(panel, "Button", {0, 0}, {200, 100});
  Image& image = b.AddComponent<Image>();
  Button& button = b.AddComponent<Button>();

  // The panel has a group but no graphic, so call 0 is the button's image: its own alpha 1 times
  // the group's 0.5.
  EXPECT_EQ(Draw()[0].color, (Color{1, 1, 1, 0.5f}));
  MouseDown({270, 480});
  ASSERT_TRUE(button.isPressed());
  Color pressed = button.colors.pressedColor;
  // The expected alpha is the group's alone, so this holds as long as the pressed colour is
  // opaque; the disabled colour below brings its own alpha into the product.
  EXPECT_EQ(Draw()[0].color, (Color{pressed.r, pressed.g, pressed.b, 0.5f}));
  MouseUp({270, 480});
  button.interactable = false;
  Color disabled = button.colors.disabledColor;
  EXPECT_EQ(Draw()[0].color, (Color{disabled.r, disabled.g, disabled.b, disabled.a * 0.5f}));
  image.color = {1, 0, 0, 1};
  // Channels multiply one by one: red keeps the disabled tint, while green and blue are multiplied
  // by 0.
  EXPECT_EQ(Draw()[0].color, (Color{disabled.r, 0, 0, disabled.a * 0.5f}));

  group.alpha = 0;
  EXPECT_TRUE(Draw().empty()) << "a faded-out panel draws nothing";
}

TEST_F(Paint, AToggleShowsItsCheckmarkOnlyWhileOn) {
  Canvas& canvas = MakeCanvas();
  GameObject& t = MakeWidget(canvas.gameObject(), "Toggle", {0, 0}, {100, 100});
  t.AddComponent<Image>().sprite = SpriteRef{"UI/Common/CheckBox"};
  Toggle& toggle = t.AddComponent<Toggle>();
  GameObject& mark = MakeWidget(t, "Checkmark", {0, 0}, {100, 100});
  mark.AddComponent<Image>().sprite = SpriteRef{"UI/Common/Checkmark"};
  toggle.graphic = mark.GetComponent<Image>();

  EXPECT_EQ(Draw().size(), 2u);
  toggle.set_isOn(false);
  auto calls = Draw();
  // Stops here on a wrong count, since the next line indexes the list.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].detail, "CheckBox");
}

}  // namespace
}  // namespace ui_test
