// The UI scene holds at the screen shapes players have: 9:16, 9:19.5, 3:4 and a landscape window.
// For each screen and state, every widget shown lies inside the screen and no two texts shown
// overlap (a text's box is where it may draw); in development builds also with the debug panel
// open over the prepare screen (its level list included). The prepare screen's start and shop
// buttons keep to the bottom quarter, below the blocks the prepare shot frames.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/top/GameController.h"
#include "tests/support/game/HeadlessGame.h"

namespace gameplay_ui_test {
namespace {

struct Shape {
  const char* name;
  int width, height;
};

std::string Describe(const engine::Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
         std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + ")";
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
  return w > 1 && h > 1;
}

class ScreenShapes : public test_support::HeadlessGame {};

TEST_F(ScreenShapes, EveryWidgetIsOnScreenAndNoTwoTextsOverlap) {
  ASSERT_TRUE(Boot());
  ASSERT_EQ(Play("expect-state GamePrepare 1200\nframes 5\n"), "");
  const Shape shapes[] = {{"9:16", 540, 960}, {"9:19.5", 720, 1560}, {"3:4", 768, 1024}, {"landscape", 900, 600}};
  const EGameState states[] = {EGameState::GamePrepare, EGameState::GamePlaying, EGameState::GameWin,
                               EGameState::GameLose,    EGameState::GamePrepare, EGameState::Shop};
  // Development builds: the prepare screen once more, with the debug panel open over it.
  const bool debugPanel = engine::GameObject::Find("DebugButton") != nullptr;
  for (const Shape& shape : shapes) {
    engine::Screen::SetSize(shape.width, shape.height);
    for (size_t s = 0; s <= std::size(states); ++s) {
      const bool panel = s == std::size(states);
      if (panel && !debugPanel) break;
      const EGameState state = panel ? EGameState::GamePrepare : states[s];
      GameController::Instance().ChangeState(state);
      if (panel) {
        ASSERT_EQ(Play("click DebugButton\nframes 1\n"), "");
      }
      Frames(1);
      const bool shop = state == EGameState::Shop;
      SCOPED_TRACE(std::string(shape.name) + " " + ToString(state) + (panel ? " with the debug panel" : ""));
      const engine::Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
      engine::Rect panelRect;
      if (panel)
        panelRect = engine::GameObject::Find("DebugPanel")->GetComponent<engine::RectTransform>()->screenRect();
      std::vector<std::pair<std::string, engine::Rect>> texts;
      for (engine::Graphic* g : engine::FindObjectsOfType<engine::Graphic>()) {
        auto* rt = g->gameObject().GetComponent<engine::RectTransform>();
        if (!rt || !g->enabled()) continue;
        const engine::Rect r = rt->screenRect();
        if (r.width <= 0 || r.height <= 0) continue;
        const engine::Transform* parent = g->transform().parent();
        const std::string name = (parent ? parent->gameObject().name() + "/" : "") + g->gameObject().name();
        EXPECT_TRUE(r.xMin() >= -1 && r.yMin() >= -1 && r.xMax() <= screen.xMax() + 1 && r.yMax() <= screen.yMax() + 1)
            << name << " at " << Describe(r) << " is off the screen";
        // The shop is drawn over the prepare screen, whose texts it covers; the overlay over both
        // (level name, coins) counts. The debug panel covers whatever lies under it.
        bool covered = false, inPanel = false;
        for (const engine::Transform* t = &g->transform(); t; t = t->parent()) {
          covered = covered || t->gameObject().name() == "PreparePanel";
          inPanel = inPanel || t->gameObject().name() == "DebugPanel";
        }
        if (panel && !inPanel && Overlap(r, panelRect)) continue;
        auto* text = dynamic_cast<engine::Text*>(g);
        if (text && !text->text.empty() && !(shop && covered)) texts.emplace_back(name, r);
      }
      for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
          EXPECT_FALSE(Overlap(texts[i].second, texts[j].second))
              << texts[i].first << " " << Describe(texts[i].second) << " overlaps " << texts[j].first << " "
              << Describe(texts[j].second);
      if (state == EGameState::GamePrepare && !panel) {
        for (const char* button : {"StartButton", "ShopButton"}) {
          const engine::Rect r = engine::GameObject::Find(button)->GetComponent<engine::RectTransform>()->screenRect();
          EXPECT_LE(r.yMax(), 0.25f * shape.height + 1)
              << button << " at " << Describe(r) << " reaches over the blocks";
        }
      }
      if (shop) {
        ASSERT_EQ(Play("click ShopCloseButton\nexpect-state GamePrepare 2\nframes 1\n"), "");
      }
      if (panel) {
        ASSERT_EQ(Play("click DebugButton\nframes 1\n"), "");
      }
    }
  }
}

}  // namespace
}  // namespace gameplay_ui_test
