// Real pictures: the widgets drawn with Dear ImGui into an offscreen OpenGL context after the 3D
// pass, the way the game runs with a window. Skipped when no context can be made on this machine.
#include <tuple>

#include "UiTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DrawableText.h"
#include "engine/ui/ImmediateGui.h"

namespace ui_test {
namespace {

constexpr int kWidth = 256, kHeight = 128;

class GlDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    window_ = Window::Open({.headless = true, .wantGL = true, .width = kWidth, .height = kHeight}, &error);
    if (!window_) skipReason_ = "no offscreen OpenGL context: " + error;
  }
  static void TearDownTestSuite() { window_.reset(); }

  void SetUp() override {
    if (!window_) GTEST_SKIP() << skipReason_;
    Debug::SetConsoleEcho(false);
    rt_ = std::make_unique<Runtime>(RuntimeConfig{});
    engine::AddEngineSystems(*rt_);
    Screen::SetSize(kWidth, kHeight);
    std::string error;
    ASSERT_TRUE(Runtime::Get<Renderer>().UseOpenGL(&error)) << error;
    ASSERT_TRUE(Runtime::Get<UiSystem>().InitGraphics(window_->sdlWindow(), window_->glContext(), &error)) << error;
    GameObject& go = GameObject::Create("Canvas");
    canvas_ = &go.AddComponent<Canvas>();
    canvas_->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
  }
  void TearDown() override {
    if (rt_) Runtime::Get<UiSystem>().ShutdownGraphics();
    rt_.reset();
    Debug::SetConsoleEcho(true);
  }

  GameObject& Widget(const std::string& name, Vector2 position, Vector2 size) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetParent(&canvas_->transform(), false);
    go.AddComponent<RectTransform>().SetFixed({0, 0}, position, size);
    return go;
  }
  // Pixels brighter than the black clear in a screen rectangle (origin bottom-left).
  int Lit(int x0, int y0, int w, int h) {
    auto px = Runtime::Get<Renderer>().ReadPixels(x0, y0, w, h);
    int lit = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
      if (px[i] + px[i + 1] + px[i + 2] > 200) ++lit;
    return lit;
  }
  std::vector<int> At(int x, int y) {
    auto p = Runtime::Get<Renderer>().ReadPixels(x, y, 1, 1);
    return p.size() == 4 ? std::vector<int>{p[0], p[1], p[2], p[3]} : std::vector<int>{};
  }

  static inline std::unique_ptr<Window> window_;
  static inline std::string skipReason_;
  std::unique_ptr<Runtime> rt_;
  Canvas* canvas_ = nullptr;
};

TEST_F(GlDraw, ChineseAndLatinTextsDrawOverTheScene) {
  rt_->Frame();
  ASSERT_EQ(Lit(0, 0, kWidth, kHeight), 0) << "nothing but the clear before any widget";

  Text& chinese = Widget("Chinese", {0, 0}, {128, 128}).AddComponent<Text>();
  chinese.text = "你好";
  chinese.fontSize = 40;
  chinese.alignment = TextAnchor::MiddleCenter;
  Text& latin = Widget("Latin", {128, 0}, {128, 128}).AddComponent<Text>();
  latin.text = "Hi!";
  latin.fontSize = 40;
  latin.alignment = TextAnchor::MiddleCenter;
  rt_->Frame();

  UiFonts& fonts = Runtime::Get<UiSystem>().gui().fonts();
  EXPECT_TRUE(fonts.HasWidgetGlyph(0x4F60)) << "你 is in the widget atlas";
  EXPECT_TRUE(fonts.HasWidgetGlyph(0x597D)) << "好 is in the widget atlas";
  int left = Lit(0, 0, 128, 128), right = Lit(128, 0, 128, 128);
  EXPECT_GT(left, 150) << "the Chinese glyphs are drawn";
  EXPECT_GT(right, 60) << "the Latin glyphs are drawn";
  EXPECT_EQ(Lit(0, 0, kWidth, 30), 0) << "centred: nothing near the bottom edge";

  // A new character rebuilds the atlas once; the same text again does not.
  int rebuilds = fonts.rebuildCount();
  chinese.text = "关卡";
  rt_->Frame();
  rt_->Frame();
  EXPECT_EQ(fonts.rebuildCount(), rebuilds + 1);
  EXPECT_GT(Lit(0, 0, 128, 128), 150);
}

// With 16-bit glyphs (Debian's Dear ImGui) a code point above U+FFFF must not draw as the character
// its low 16 bits name (U+10400 as U+0400, which the font has): it draws as U+FFFD, said once.
TEST_F(GlDraw, ATextAbove16BitCodePointsDrawsWhatTheAtlasCanHold) {
  if (GlyphsBeyondU16()) GTEST_SKIP() << "this Dear ImGui keeps 32-bit glyphs";
  test_support::LogCapture log;
  auto draw = [&](const char* left, const char* right) {
    for (const char* name : {"Left", "Right"})
      if (GameObject* old = GameObject::Find(name)) GameObject::DestroyImmediate(old);
    for (auto [name, text, x] : {std::tuple{"Left", left, 0.0f}, std::tuple{"Right", right, 128.0f}}) {
      Text& t = Widget(name, {x, 0}, {128, 128}).AddComponent<Text>();
      t.text = text;
      t.fontSize = 64;
      t.alignment = TextAnchor::MiddleCenter;
    }
    rt_->Frame();
    rt_->Frame();  // the first frame may rebuild the atlas
    auto l = Runtime::Get<Renderer>().ReadPixels(0, 0, 128, 128);
    auto r = Runtime::Get<Renderer>().ReadPixels(128, 0, 128, 128);
    return std::pair{l == r, Lit(0, 0, 128, 128)};
  };
  auto [sameAsReplacement, lit] = draw("\U00010400\U00020000", "\uFFFD\uFFFD");
  EXPECT_TRUE(sameAsReplacement) << "U+10400 and U+20000 draw as U+FFFD does";
  EXPECT_GT(lit, 100) << "something is drawn";
  EXPECT_FALSE(draw("\U00010400", "\u0400").first) << "not as the glyph of the low 16 bits";
  draw("\U0001F600", "x");
  int said = 0;
  for (const auto& line : log)
    if (line.message.find("above U+FFFF") != std::string::npos) ++said;
  EXPECT_EQ(said, 1) << "one line in the log, however many texts";
}

TEST_F(GlDraw, ImagesDrawTheirSpriteOrColour) {
  Image& coin = Widget("Coin", {16, 32}, {64, 64}).AddComponent<Image>();
  coin.sprite = SpriteRef{"Items/coin"};
  Image& box = Widget("Box", {160, 32}, {64, 64}).AddComponent<Image>();
  box.color = {0, 1, 0, 1};
  rt_->Frame();
  auto gold = At(16 + 40, 32 + 32);  // right of the coin's centre mark, on the gold face
  ASSERT_EQ(gold.size(), 4u);
  EXPECT_GT(gold[0], 200);
  EXPECT_GT(gold[1], 150);
  EXPECT_LT(gold[2], 120);
  EXPECT_EQ(At(16 + 1, 32 + 1)[0], 0) << "the coin's transparent corner shows the clear";
  auto green = At(192, 64);
  EXPECT_EQ(green, (std::vector<int>{0, 255, 0, 255}));
}

}  // namespace
}  // namespace ui_test
