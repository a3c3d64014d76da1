// Rect layout: anchors, pivot, anchored position and size under the canvas scale.
#include <cmath>

#include "UiTestSupport.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/support/engine/World.h"

namespace ui_test {
namespace {

// Sets up canvases and widgets and compares the computed scales and rectangles with numbers worked
// out by hand. The CanvasScale tests need just a world, a screen size and a canvas. The Layout
// fixture then fixes a 540 x 960 screen, where one canvas unit is half a pixel, so its tests write
// positions in units and expect pixels. Screen coordinates start at the bottom left, with y going
// up.
struct ScaleCase {
  int width, height;
  float match;
  float expected;
};

// Each ratio is raised to its share of the match and the two are multiplied: (width / 1080)^(1 -
// match) * (height / 1920)^match. At 1080 x 1080 and match 0.5 that gives 1 * 0.75, where a plain
// average would give 0.78125.
TEST(CanvasScale, BlendsWidthAndHeightRatiosInLogSpace) {
  const ScaleCase cases[] = {
      {1080, 1920, 0.5f, 1.0f},                          // the reference resolution
      {540, 960, 0.5f, 0.5f},                            // half of it
      {1080, 1080, 0.0f, 1.0f},                          // match width
      {1080, 1080, 1.0f, 1080.0f / 1920.0f},             // match height
      {1080, 1080, 0.5f, std::sqrt(1080.0f / 1920.0f)},  // geometric mean of 1 and 0.5625
      {2160, 1920, 0.5f, std::sqrt(2.0f)},
  };
  for (const ScaleCase& c : cases) {
    // A new world for each case, so the canvas of the previous case is gone before the next one is
    // measured.
    test_support::World world;
    Screen::SetSize(c.width, c.height);
    Canvas& canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-4f) << c.width << "x" << c.height << " match " << c.match;
    EXPECT_NEAR(canvas.size().x * canvas.ScaleFactor(), static_cast<float>(c.width), 1e-2f);
  }
}

TEST(CanvasScale, ConstantPixelSizeUsesItsFactor) {
  test_support::World world;
  Screen::SetSize(800, 600);
  Canvas& canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
  canvas.uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
  canvas.scaleFactor = 2;
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2);
  EXPECT_FLOAT_EQ(canvas.size().x, 400);
}

class Layout : public UiFixture {
 protected:
  Layout() : UiFixture(540, 960) {}  // canvas scale 0.5: canvas is 1080 x 1920 units
};

// Anchors and pivot are fractions, with (0, 0) at the lower left; position and sizeDelta are in
// canvas units.
struct AnchorCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Rect expected;  // screen pixels
};

TEST_F(Layout, AnchorsPivotAndPositionPlaceTheRectOnScreen) {
  // The size is the anchor span plus sizeDelta, and the pivot lands at its anchor point plus the
  // position. In the stretched case 1080 - 100 by 1920 - 200 gives 980 x 1720 units starting at
  // (50, 100), halved to {25, 50, 490, 860}.
  const AnchorCase cases[] = {
      {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
      {"moved box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -200}, {200, 100}, {270, 355, 100, 50}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -40}, {200, 100}, {10, 890, 100, 50}},
      {"bottom-right, pivot at corner", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {200, 100}, {440, 0, 100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {25, 50, 490, 860}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 160}, {0, 880, 540, 80}},
      {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100}, {270, 480, 100, 50}},
  };
  Canvas& canvas = MakeCanvas();
  for (const AnchorCase& c : cases) {
    GameObject& go = GameObject::Create(c.what);
    go.transform().SetParent(&canvas.transform(), false);
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.sizeDelta;
    SCOPED_TRACE(c.what);
    ExpectRect(rt.screenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
  }
}

TEST_F(Layout, ChildrenLayOutInTheirParentAndScaleAboutThePivot) {
  Canvas& canvas = MakeCanvas();
  GameObject& panel = MakeWidget(canvas.gameObject(), "Panel", {0, 0}, {400, 400});  // 340..740 x 760..1160 units
  GameObject& child = GameObject::Create("Child");
  child.transform().SetParent(&panel.transform(), false);
  auto& crt = child.AddComponent<RectTransform>();
  crt.SetStretch(50, 50, 50, 50);  // 300 x 300 units centred in the panel
  ExpectRect(crt.screenRect(), 195, 405, 150, 150);

  // A pop-in tween scales the panel: the child shrinks about the panel's pivot.
  panel.transform().set_localScale({0.5f, 0.5f, 1});
  // The panel's pivot is at (540, 960) units. The child's half width of 150 becomes 75, so it
  // starts at (465, 885) units, which is (232.5, 442.5) pixels.
  ExpectRect(crt.screenRect(), 232.5f, 442.5f, 75, 75);
  ExpectRect(panel.GetComponent<RectTransform>()->screenRect(), 220, 430, 100, 100);

  // An object without a RectTransform covers its parent, and so does its stretched child.
  panel.transform().set_localScale({1, 1, 1});
  GameObject& plain = GameObject::Create("Plain");
  plain.transform().SetParent(&panel.transform(), false);
  GameObject& inner = MakeWidget(plain, "Inner", {0, 0}, {100, 100}, {0, 0});
  // Inner's lower-left corner meets the panel's, at (340, 760) units, because Plain adds no offset
  // or size of its own.
  ExpectRect(inner.GetComponent<RectTransform>()->screenRect(), 170, 380, 50, 50);
}

TEST_F(Layout, ScreenPointsMapToLocalPointsAndBack) {
  Canvas& canvas = MakeCanvas();
  GameObject& root = MakeWidget(canvas.gameObject(), "Root", {0, 0}, {1080, 1920});
  auto& rt = *root.GetComponent<RectTransform>();
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {270 + 75, 480 - 50}, local));
  EXPECT_NEAR(local.x, 150, 1e-3f);  // 75 px = 150 units right of the pivot
  EXPECT_NEAR(local.y, -100, 1e-3f);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {1, 1}));

  // Placing a child at that local point puts its centre under the screen point (joystick handles).
  GameObject& handle = MakeWidget(root, "Handle", local, {40, 40});
  // Root's pivot and the handle's anchor are both at the centre, so the local point serves
  // unchanged as the anchored position: 540 + 150 = 690 units, or 345 pixels.
  Vector2 centre = handle.GetComponent<RectTransform>()->screenRect().center();
  EXPECT_NEAR(centre.x, 345, 1e-3f);
  EXPECT_NEAR(centre.y, 430, 1e-3f);
}

TEST_F(Layout, NothingOutsideAnActiveCanvas) {
  GameObject& loose = GameObject::Create("Loose");
  auto& rt = loose.AddComponent<RectTransform>();
  ExpectRect(rt.screenRect(), 0, 0, 0, 0);
  EXPECT_EQ(rt.canvas(), nullptr);

  Canvas& canvas = MakeCanvas();
  GameObject& w = MakeWidget(canvas.gameObject(), "W", {0, 0}, {100, 100});
  EXPECT_EQ(w.GetComponent<RectTransform>()->canvas(), &canvas);
  canvas.gameObject().SetActive(false);
  // The widget is still a child of the canvas object; an inactive canvas just no longer counts.
  EXPECT_EQ(w.GetComponent<RectTransform>()->canvas(), nullptr);
}

TEST_F(Layout, SetSizeWithCurrentAnchorsKeepsTheAnchors) {
  Canvas& canvas = MakeCanvas();
  GameObject& bar = GameObject::Create("Bar");
  bar.transform().SetParent(&canvas.transform(), false);
  auto& rt = bar.AddComponent<RectTransform>();
  rt.anchorMin = {0.25f, 0.5f};
  rt.anchorMax = {0.75f, 0.5f};
  rt.SetSizeWithCurrentAnchors(0, 300);  // span 540 units -> sizeDelta -240
  // Axis 1 is the height. Both vertical anchors are at 0.5, so the span is 0 and sizeDelta.y is
  // the full 80.
  rt.SetSizeWithCurrentAnchors(1, 80);
  EXPECT_NEAR(rt.sizeDelta.x, -240, 1e-3f);
  EXPECT_NEAR(rt.rect().width, 300, 1e-3f);
  EXPECT_NEAR(rt.rect().height, 80, 1e-3f);
}

}  // namespace
}  // namespace ui_test
