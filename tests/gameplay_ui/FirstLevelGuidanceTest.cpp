// What a new player meets on the first level, played from the Boot scene: the hand that shows the
// first drag until a block is picked up, hint texts that can be read whatever lies behind them, and
// a ready screen that holds every block of a level above its buttons on tall phone screens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/gameplay/DragHint.h"
#include "game/gameplay/DragObject.h"
#include "game/gameplay/KeepBlocksInShot.h"
#include "tests/support/game/HeadlessGame.h"

using engine::Vector3;

namespace {

// Relative luminance of an sRGB colour, and the contrast ratio of two of them (1 to 21).
float Luminance(engine::Color c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(engine::Color a, engine::Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// A band of colour `band` painted over `behind`, as the widgets blend.
engine::Color Over(engine::Color band, engine::Color behind) {
  const float a = band.a;
  return {band.r * a + behind.r * (1 - a), band.g * a + behind.g * (1 - a), band.b * a + behind.b * (1 - a), 1};
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.width > 0 && inner.xMin() >= outer.xMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
         inner.yMin() >= outer.yMin() - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}

class FirstLevel : public test_support::HeadlessGame {
 protected:
  engine::RectTransform* Rect(const std::string& path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? go->GetComponent<engine::RectTransform>() : nullptr;
  }
  // Every text under `band` reads at 4.5:1 or better on it, the band laid over the brightest
  // (white) and the darkest (black) background, and lies wholly on it.
  void ExpectReadable(const std::string& bandPath, const std::string& textPath) {
    SCOPED_TRACE(textPath);
    engine::RectTransform* band = Rect(bandPath);
    engine::RectTransform* text = Rect(textPath);
    ASSERT_TRUE(band && text);
    const engine::Color bandColor = band->gameObject().GetComponent<engine::Image>()->color;
    const engine::Color ink = text->gameObject().GetComponent<engine::Text>()->color;
    for (engine::Color behind : {engine::Color::white(), engine::Color{0, 0, 0, 1}}) {
      // Light floor and sky: the worst case is white behind the band.
      EXPECT_GE(Contrast(ink, Over(bandColor, behind)), 4.5f);
    }
    EXPECT_TRUE(Inside(text->screenRect(), band->screenRect()));
  }
};

TEST_F(FirstLevel, TheHandShowsTheFirstDragUntilABlockIsPickedUp) {
  ASSERT_TRUE(Boot());
  ASSERT_EQ(Play("expect-state GamePrepare 1200\n"), "");
  DragHint* hint = engine::FindObjectOfType<DragHint>(true);
  ASSERT_NE(hint, nullptr) << "level 1 shows the first drag";
  ASSERT_TRUE(hint->block);
  EXPECT_EQ(hint->block->gameObject().name(), "Block_2x1");
  EXPECT_FALSE(hint->showing());
  EXPECT_FALSE(hint->content->activeSelf());

  ASSERT_EQ(Play("frames 30\nclick StartButton\nexpect-state GamePlaying\n"), "");
  EXPECT_FALSE(hint->showing()) << "not before the blocks take presses";
  ASSERT_TRUE(RunUntil([&] { return hint->showing(); }, 300));
  EXPECT_TRUE(hint->block->enabled());
  EXPECT_TRUE(hint->content->activeSelf());
  EXPECT_TRUE(hint->hand->gameObject().GetComponent<engine::Image>()->ResolvedSprite()) << "UI/Guide/Hand";
  EXPECT_TRUE(hint->ring->ResolvedSprite()) << "UI/Guide/Ring";

  // A round: pressed on the block, carried to the gap, let go there.
  const Vector3 start = hint->block->transform().position();
  const Vector3 a = hint->PointAt(0), b = hint->PointAt(hint->pressSeconds + hint->moveSeconds);
  EXPECT_NEAR(a.x, start.x, 1e-4f);
  EXPECT_NEAR(a.z, start.z, 1e-4f);
  EXPECT_NEAR(b.x, hint->to.x, 1e-4f);
  EXPECT_NEAR(b.z, hint->to.z, 1e-4f);
  // On screen the hand goes up from the block (south) to the gap (north) and comes back.
  float lowest = 1e9f, highest = -1e9f;
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    if (!hint->hand->gameObject().activeSelf()) continue;
    lowest = std::min(lowest, hint->hand->anchoredPosition.y);
    highest = std::max(highest, hint->hand->anchoredPosition.y);
  }
  EXPECT_GT(highest - lowest, 200.0f) << "the hand must travel";

  // Picking any block up ends the hint for the level, also after that block is let go.
  ASSERT_EQ(Play("press-world 3.5 1 -9.5\nframes 5\n"), "");
  EXPECT_FALSE(hint->showing());
  EXPECT_FALSE(hint->content->activeSelf());
  ASSERT_EQ(Play("release\nframes 240\n"), "");
  EXPECT_FALSE(hint->showing());
  EXPECT_FALSE(hint->content->activeSelf());
}

TEST_F(FirstLevel, HintTextsReadOnWhateverIsBehindThem) {
  ASSERT_TRUE(Boot());
  ASSERT_EQ(Play("expect-state GamePrepare 1200\nframes 2\n"), "");
  ExpectReadable("Canvas/PreparePanel/Root/TextBand", "Canvas/PreparePanel/Root/Title");
  ExpectReadable("Canvas/PreparePanel/Root/TextBand", "Canvas/PreparePanel/Root/Hint");
  ExpectReadable("Canvas/MainUI/LevelNameBand", "Canvas/MainUI/LevelName");
  ASSERT_EQ(Play("frames 30\nclick StartButton\nexpect-state GamePlaying\nwait 3\n"), "");
  ExpectReadable("DragHint/Content/Caption", "DragHint/Content/Caption/Text");
}

struct Phone {
  const char* what;
  int width, height;
};

class ReadyScreen : public test_support::HeadlessGame, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReadyScreen, HoldsEveryBlockAboveTheButtonsOnTallPhones) {
  ASSERT_TRUE(Boot(GetParam()));
  Frames(2);
  engine::GameObject* prepare = engine::GameObject::Find("Cameras/Prepare");
  ASSERT_NE(prepare, nullptr);
  KeepBlocksInShot* keep = prepare->GetComponent<KeepBlocksInShot>();
  ASSERT_NE(keep, nullptr);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  const int oldWidth = engine::Screen::width(), oldHeight = engine::Screen::height();
  for (const Phone phone : {Phone{"9:16", 1080, 1920}, Phone{"9:19.5", 1080, 2340}}) {
    SCOPED_TRACE(phone.what);
    engine::Screen::SetSize(phone.width, phone.height);
    Frames(1);
    // The picture the ready screen shows: the main camera where the shot stands, with its lens.
    cam->transform().set_position(prepare->transform().position());
    cam->transform().set_rotation(prepare->transform().rotation());
    cam->fieldOfView = prepare->GetComponent<engine::VirtualCamera>()->lens.fieldOfView;
    int corners = 0;
    for (DragObject* block : engine::FindObjectsOfType<DragObject>()) {
      const engine::Matrix4x4 m = block->transform().localToWorldMatrix();
      for (int c = 0; c < 8; ++c) {
        const Vector3 p = m.MultiplyPoint3x4({c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f});
        const Vector3 v = cam->WorldToViewportPoint(p);
        ++corners;
        EXPECT_GE(v.x, keep->margin - 1e-3f) << block->gameObject().name();
        EXPECT_LE(v.x, 1 - keep->margin + 1e-3f) << block->gameObject().name();
        EXPECT_LE(v.y, 1 - keep->margin + 1e-3f) << block->gameObject().name();
        // The start and shop buttons fill the bottom quarter of a phone's screen.
        EXPECT_GE(v.y, 0.25f) << block->gameObject().name();
      }
    }
    EXPECT_GE(corners, 16);
  }
  engine::Screen::SetSize(oldWidth, oldHeight);
}

INSTANTIATE_TEST_SUITE_P(Levels, ReadyScreen, ::testing::Values("Level_01", "Level_02", "Level_03"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
