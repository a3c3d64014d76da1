// The UI scene's debug layer, on the real assets from the Boot scene: the list built from the level
// table jumps to any level without touching level states, the panel's buttons and switches, the
// simulated 4:5 screen, the frame-rate display. Release builds: the layer's place stays empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/data/DICT_LEVEL.h"
#include "game/level/GameLevelManager.h"
#include "game/level/SceneChangeController.h"
#include "game/save/GameSaver.h"
#include "game/save/ObjItem.h"
#include "game/save/ObjPlayer.h"
#include "game/top/GameController.h"
#include "game/ui/UIDebugLayer.h"
#include "tests/support/game/HeadlessGame.h"
#ifdef BR_DEVELOPMENT
#include "game/input/InputTouch.h"
#include "game/input/JoyStick.h"
#include "game/ui/UIDebug.h"
#include "game/ui/UIDebugExtend.h"
#include "game/ui/UIDebugInfo.h"
#include "game/ui/UIDebugLevel.h"
#include "game/ui/UIDebugLevelItem.h"
#include "game/ui/UIDebugPlaying.h"
#endif

namespace debug_ui_test {
namespace {

class DebugLayerTest : public test_support::HeadlessGame {
 protected:
  void SetUp() override {
    HeadlessGame::SetUp();
    engine::Screen::SetSize(1080, 1920);
    ASSERT_TRUE(Boot());
    ASSERT_EQ(Play("expect-state GamePrepare 1200\nframes 2\n"), "");
  }
  int ErrorCount() const {
    int n = 0;
    for (const Line& l : log) n += l.type == engine::LogType::Error || l.type == engine::LogType::Exception;
    return n;
  }
  // The state stays GamePrepare while a change runs: wait for its end, not for the state.
  bool ChangeDone() {
    return RunUntil([] { return !SceneChangeController::Instance().IsChanging(); }, 1200) &&
           GameController::Instance().GameState() == EGameState::GamePrepare;
  }
};

TEST_F(DebugLayerTest, TheUiSceneLoadsWithItsDebugLayerOnlyInDevelopmentBuilds) {
  EXPECT_EQ(ErrorCount(), 0);
  ASSERT_NE(engine::GameObject::Find("DebugLayer"), nullptr);
  const bool built = engine::GameObject::Find("DebugButton") != nullptr;
#ifdef BR_DEVELOPMENT
  EXPECT_TRUE(UIDebugLayer::Available());
  EXPECT_TRUE(built);
#else
  EXPECT_FALSE(UIDebugLayer::Available());
  EXPECT_FALSE(built);
  EXPECT_TRUE(engine::GameObject::Find("DebugLayer")->children().empty());
#endif
}

#ifdef BR_DEVELOPMENT

// The prefab file on its own: a mistake in it (a wrong path, field or type) fails here with its
// file:line, not only when a tester opens the panel.
TEST_F(DebugLayerTest, ThePrefabFileBuildsWithEveryReferenceInPlace) {
  const int before = ErrorCount();
  engine::GameObject* layer = engine::Instantiate(engine::PrefabRef{UIDebugLayer::kPrefab});
  ASSERT_NE(layer, nullptr) << log.back().message;
  EXPECT_EQ(ErrorCount(), before);
  auto* debug = layer->GetComponentInChildren<UIDebug>(true);
  auto* playing = layer->GetComponentInChildren<UIDebugPlaying>(true);
  auto* level = layer->GetComponentInChildren<UIDebugLevel>(true);
  auto* info = layer->GetComponentInChildren<UIDebugInfo>(true);
  auto* joystick = layer->GetComponentInChildren<JoyStick>(true);
  ASSERT_TRUE(debug && playing && level && info && joystick);
  EXPECT_TRUE(debug->m_debugPanel && debug->m_debugBtn);
  EXPECT_EQ(&playing->gameObject(), debug->m_debugPanel.get());
  EXPECT_TRUE(level->m_levelParent && level->m_levelItem && level->m_curLevelName);
  EXPECT_FALSE(level->m_levelItem->gameObject().activeSelf()) << "the template stays hidden";
  EXPECT_TRUE(level->m_levelItem->m_btn && level->m_levelItem->m_txt);
  EXPECT_TRUE(info->m_fpsTxt && joystick->background && joystick->handle);
  // Every button is an instance of the one button prefab with its own label, and presses tint itself.
  const std::pair<engine::Button*, const char*> buttons[] = {
      {debug->m_debugBtn.get(), "@debug.button"},
      {playing->m_winBtn.get(), "@debug.win"},
      {playing->m_loseBtn.get(), "@debug.lose"},
      {playing->m_addCoinBtn.get(), "@debug.add_coins"},
      {layer->GetComponentInChildren<UIDebugExtend>(true)->m_logBtn.get(), "@debug.log"},
  };
  for (const auto& [button, label] : buttons) {
    SCOPED_TRACE(label);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->targetGraphic.get(), button->gameObject().GetComponent<engine::Image>());
    engine::Transform* text = button->transform().Find("Label");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->gameObject().GetComponent<engine::Text>()->text, label);
  }
  for (engine::Toggle* toggle : {playing->m_showInfoTog.get(), playing->m_screenScaleTog.get(),
                                 playing->m_joystickTog.get(), playing->m_navMeshTog.get()}) {
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->graphic.get(), toggle->transform().Find("Box/Check")->gameObject().GetComponent<engine::Image>());
  }
  engine::Object::DestroyImmediate(layer);
}

engine::GameObject* Panel() {
  UIDebug* debug = engine::FindObjectOfType<UIDebug>(true);
  return debug ? debug->m_debugPanel.get() : nullptr;
}

TEST_F(DebugLayerTest, TheButtonOpensAndClosesThePanelWhichOnlyShowsBeforePlay) {
  UIDebug* debug = engine::FindObjectOfType<UIDebug>(true);
  ASSERT_NE(debug, nullptr);
  EXPECT_TRUE(debug->IsShow());
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FALSE(Panel()->activeSelf());
  ASSERT_EQ(Play("click DebugButton\nframes 2\n"), "");
  EXPECT_TRUE(Panel()->activeSelf());
  // Playing hides the debug screen; the panel keeps its own state for when it comes back.
  GameController::Instance().ChangeState(EGameState::GamePlaying);
  EXPECT_FALSE(debug->IsShow());
  GameController::Instance().ChangeState(EGameState::GamePrepare);
  EXPECT_TRUE(debug->IsShow());
  EXPECT_TRUE(Panel()->activeSelf());
  ASSERT_EQ(Play("click DebugButton\nframes 2\n"), "");
  EXPECT_FALSE(Panel()->activeSelf());
}

TEST_F(DebugLayerTest, TheLevelListHasOneEntryPerTableRowAndJumpsWithoutChangingLevelStates) {
  ASSERT_EQ(Play("click DebugButton\nframes 2\n"), "");
  const auto& table = TovkaData::DICT_LEVEL::Para();
  ASSERT_GE(table.size(), 3u);
  std::vector<UIDebugLevelItem*> items;
  for (UIDebugLevelItem* item : engine::FindObjectsOfType<UIDebugLevelItem>()) items.push_back(item);
  ASSERT_EQ(items.size(), table.size());  // the inactive template is not among them
  size_t i = 0;
  for (const auto& [id, row] : table) {
    SCOPED_TRACE(id);
    EXPECT_EQ(items[i]->m_levelid, id);
    EXPECT_EQ(items[i]->m_txt->text, *row->NAME);
    ++i;
  }
  auto* curName = engine::GameObject::Find("CurLevel")->GetComponent<engine::Text>();
  EXPECT_EQ(curName->text, GameLevelManager::Instance().GetCurLevelName());

  const int32_t third = items[2]->m_levelid;
  const std::vector<ObjLevelRecord> before = GameSaver::Instance().Record().levels.levels;
  ASSERT_EQ(Play("click DebugLevel_" + std::to_string(third) + "\nframes 1\n"), "");
  ASSERT_TRUE(SceneChangeController::Instance().IsChanging());
  ASSERT_TRUE(ChangeDone());
  Frames(2);
  EXPECT_EQ(GameSaver::Instance().Record().levels.currentLevelID, third);
  EXPECT_EQ(GameLevelManager::Instance().GetCurLevelName(), *table.Find(third)->value().NAME);
  EXPECT_EQ(GameSaver::Instance().Record().levels.levels, before);  // nothing passed or unlocked
  // The new UI scene has its own list, and its panel starts closed.
  EXPECT_FALSE(Panel()->activeSelf());
  ASSERT_EQ(Play("click DebugButton\nframes 2\n"), "");  // the list fills when first opened
  UIDebugLevel* list = engine::FindObjectOfType<UIDebugLevel>(true);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(engine::FindObjectsOfType<UIDebugLevelItem>().size(), table.size());
  EXPECT_EQ(list->m_curLevelName->text, *table.Find(third)->value().NAME);
  EXPECT_EQ(ErrorCount(), 0);
}

// The list stays inside its place in the panel however many levels the table has: entries in rows
// of equal columns, in table order left to right and top down, none over another; a table too long
// for the rows at the template's height gets lower entries, a place narrower than one entry gets one
// column of its width.
TEST_F(DebugLayerTest, TheLevelListFillsItsPlaceInRowsWithoutRunningOver) {
  ASSERT_EQ(Play("click DebugButton\nframes 2\n"), "");
  UIDebugLevel* list = engine::FindObjectOfType<UIDebugLevel>();
  ASSERT_NE(list, nullptr);
  const engine::Rect area = list->m_levelParent->gameObject().GetComponent<engine::RectTransform>()->screenRect();
  std::vector<engine::Rect> rects;
  for (const auto& child : list->m_levelParent->gameObject().children())
    rects.push_back(child->GetComponent<engine::RectTransform>()->screenRect());
  ASSERT_EQ(rects.size(), TovkaData::DICT_LEVEL::Para().size());
  ASSERT_GE(rects.size(), 4u);
  for (size_t i = 0; i < rects.size(); ++i) {
    SCOPED_TRACE(i);
    const engine::Rect& r = rects[i];
    EXPECT_TRUE(r.xMin() >= area.xMin() - 0.5f && r.xMax() <= area.xMax() + 0.5f && r.yMin() >= area.yMin() - 0.5f &&
                r.yMax() <= area.yMax() + 0.5f)
        << "outside the list's place";
    for (size_t j = 0; j < i; ++j) {
      const bool apart = r.xMin() >= rects[j].xMax() || rects[j].xMin() >= r.xMax() || r.yMin() >= rects[j].yMax() ||
                         rects[j].yMin() >= r.yMax();
      EXPECT_TRUE(apart) << "over entry " << j;
    }
    if (i > 0) {  // reading order: further right on the same row, or lower
      const engine::Rect& p = rects[i - 1];
      EXPECT_TRUE((r.yMax() == p.yMax() && r.xMin() > p.xMin()) || r.yMax() < p.yMax());
    }
  }
  EXPECT_GT(rects[1].xMin(), rects[0].xMin()) << "more than one column";

  struct Case {
    int count;
    engine::Vector2 area, item;
    int columns;
    engine::Vector2 size;
  };
  const Case cases[] = {
      {20, {880, 560}, {280, 72}, 3, {(880 - 24) / 3.0f, (560 - 6 * 12) / 7.0f}},  // lowered to fit 7 rows
      {6, {880, 560}, {280, 72}, 3, {(880 - 24) / 3.0f, 72}},                      // room to spare: template height
      {2, {880, 560}, {280, 72}, 2, {(880 - 12) / 2.0f, 72}},                      // no empty columns
      {5, {200, 560}, {280, 72}, 1, {200, 72}},                                    // narrower than an entry
      {5, {0, 0}, {280, 72}, 1, {280, 72}},                                        // not under a canvas
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const UIDebugLevel::ListGrid g = UIDebugLevel::Layout(c.count, c.area, c.item, 12);
    EXPECT_EQ(g.columns, c.columns);
    EXPECT_NEAR(g.item.x, c.size.x, 1e-3f);
    EXPECT_NEAR(g.item.y, c.size.y, 1e-3f);
  }
}

TEST_F(DebugLayerTest, ASecondChoiceWhileTheFirstLoadsLeavesTheRecordOnTheLevelComing) {
  ASSERT_EQ(Play("click DebugButton\nframes 2\n"), "");
  std::vector<UIDebugLevelItem*> items = engine::FindObjectsOfType<UIDebugLevelItem>();
  ASSERT_GE(items.size(), 3u);
  const int32_t second = items[1]->m_levelid;
  const int32_t third = items[2]->m_levelid;
  items[1]->Select();
  items[2]->Select();  // refused by the level manager: a change runs
  EXPECT_EQ(GameSaver::Instance().Record().levels.currentLevelID, second);
  ASSERT_TRUE(ChangeDone());
  EXPECT_EQ(GameSaver::Instance().Record().levels.currentLevelID, second);
  EXPECT_EQ(GameLevelManager::Instance().GetCurLevelName(), *TovkaData::DICT_LEVEL::Para().Find(second)->value().NAME);
  EXPECT_NE(second, third);
}

TEST_F(DebugLayerTest, WinLoseAndCoinButtons) {
  ObjItem* coins = GameSaver::Instance().Record().bag.GetItem(UIDebugPlaying::kCoinItemId);
  ASSERT_NE(coins, nullptr);
  const int32_t start = coins->count;
  ASSERT_EQ(
      Play("click DebugButton\nframes 2\nclick DebugAddCoinButton\nframes 2\nclick DebugAddCoinButton\nframes 2\n"),
      "");
  EXPECT_EQ(coins->count, start + 2000);
  ASSERT_EQ(Play("click DebugWinButton\nexpect-state GameWin 5\n"), "");
  GameController::Instance().ChangeState(EGameState::GamePrepare);
  Frames(2);
  ASSERT_EQ(Play("click DebugLoseButton\nexpect-state GameLose 5\n"), "");
}

TEST_F(DebugLayerTest, TheScreenSwitchFlipsEveryCameraBetweenFullViewAndA4To5Band) {
  UIDebugPlaying* playing = engine::FindObjectOfType<UIDebugPlaying>(true);
  ASSERT_NE(playing, nullptr);
  // 1080 x 1920: a band 0.703125 high from 0.1484375; anything else goes back to the full view.
  const engine::Rect full{0, 0, 1, 1};
  const engine::Rect band{0, 0.1484375f, 1, 0.703125f};
  EXPECT_EQ(playing->NextViewport(full, 1080, 1920), band);
  EXPECT_EQ(playing->NextViewport(band, 1080, 1920), full);
  EXPECT_EQ(playing->NextViewport({0.1f, 0, 0.5f, 1}, 1080, 1920), full);

  std::vector<engine::Camera*> cams = engine::Camera::allCameras();
  ASSERT_FALSE(cams.empty());
  cams.back()->rect = {0, 0, 0.5f, 0.5f};  // not the full view: the first switch restores it
  engine::RectTransform* ui = engine::GameObject::Find("DebugLayer")->GetComponent<engine::RectTransform>();
  ASSERT_EQ(ui->screenRect(), (engine::Rect{0, 0, 1080, 1920}));
  ASSERT_EQ(Play("click DebugButton\nframes 2\nclick ScreenToggle\nframes 2\n"), "");
  for (size_t i = 0; i + 1 < cams.size(); ++i) EXPECT_EQ(cams[i]->rect, band);
  EXPECT_EQ(cams.back()->rect, full);
  // The widgets are framed with the 3D view: the whole UI lies in the band.
  EXPECT_EQ(ui->screenRect(), (engine::Rect{0, 0.1484375f * 1920, 1080, 0.703125f * 1920}));
  ASSERT_EQ(Play("click ScreenToggle\nframes 2\n"), "");  // switched off again: every change flips
  for (size_t i = 0; i + 1 < cams.size(); ++i) EXPECT_EQ(cams[i]->rect, full);
  EXPECT_EQ(cams.back()->rect, band);
  EXPECT_EQ(ui->screenRect(), (engine::Rect{0, 0, 1080, 1920}));
}

TEST_F(DebugLayerTest, TheNavigationMeshViewIsOffUntilItsSwitchAndStaysAsSwitchedForTheRun) {
  engine::NavMeshWorld& world = engine::Runtime::Get<engine::NavMeshWorld>();
  EXPECT_FALSE(world.drawDebug) << "no lines over the level unless a tester asks";
  ASSERT_EQ(Play("click DebugButton\nframes 2\n"), "");
  engine::Toggle* toggle = engine::GameObject::Find("NavMeshToggle")->GetComponent<engine::Toggle>();
  EXPECT_FALSE(toggle->isOn());
  ASSERT_EQ(Play("click NavMeshToggle\nframes 2\n"), "");
  EXPECT_TRUE(world.drawDebug);
  // The next level's panel shows the view as switched, and switches it off again.
  UIDebugLevelItem* item = engine::FindObjectsOfType<UIDebugLevelItem>().at(1);
  item->Select();
  ASSERT_TRUE(ChangeDone());
  Frames(2);
  EXPECT_TRUE(world.drawDebug);
  ASSERT_EQ(Play("click DebugButton\nframes 2\n"), "");
  EXPECT_TRUE(engine::GameObject::Find("NavMeshToggle")->GetComponent<engine::Toggle>()->isOn());
  ASSERT_EQ(Play("click NavMeshToggle\nframes 2\n"), "");
  EXPECT_FALSE(world.drawDebug);
}

TEST_F(DebugLayerTest, TheFrameRateDisplayShowsTheRunsAverage) {
  EXPECT_EQ(UIDebugInfo::FormatFps(600, 10), "60");
  EXPECT_EQ(UIDebugInfo::FormatFps(500, 8.35), "59.88024");
  EXPECT_EQ(UIDebugInfo::FormatFps(0, 0), "0");
  UIDebugInfo* info = engine::FindObjectOfType<UIDebugInfo>(true);
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(info->IsShow());
  ASSERT_EQ(Play("click DebugButton\nframes 2\nclick FpsToggle\nframes 2\n"), "");
  EXPECT_TRUE(info->IsShow());
  // Headless frames advance real time by the fixed 1/60 s step.
  EXPECT_NEAR(info->fps(), 60, 0.5f);
  EXPECT_EQ(info->m_fpsTxt->text,
            UIDebugInfo::FormatFps(engine::Time::frameCount(), engine::Time::realtimeSinceStartup()));
  ASSERT_EQ(Play("click FpsToggle\nframes 2\n"), "");
  EXPECT_FALSE(info->IsShow());
}

TEST_F(DebugLayerTest, TheJoystickSwitchStartsOffAndRegistersOnceHoweverOftenItIsFlipped) {
  JoyStick* joystick = engine::FindObjectOfType<JoyStick>(true);
  ASSERT_NE(joystick, nullptr);
  ASSERT_EQ(Play("click DebugButton\nframes 2\n"), "");
  engine::GameObject* toggle = engine::GameObject::Find("JoystickToggle");
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->GetComponent<engine::Toggle>()->isOn());
  EXPECT_FALSE(joystick->Initialized());
  ASSERT_EQ(Play("click JoystickToggle\nframes 1\nclick JoystickToggle\nframes 1\nclick JoystickToggle\nframes 1\n"),
            "");
  EXPECT_TRUE(joystick->Initialized());
  int downs = 0;
  InputTouch::OnDown.Add([&] { ++downs; });
  EXPECT_EQ(InputTouch::OnDown.Count(), 2u);  // the joystick's and ours
  // During play a press on the play area (clear of every widget) shows the stick while held.
  GameController::Instance().ChangeState(EGameState::GamePlaying);
  Frames(2);
  ASSERT_EQ(Play("press 540 1000\nframes 2\n"), "");
  EXPECT_EQ(downs, 1);
  EXPECT_TRUE(joystick->gameObject().activeSelf());
  ASSERT_EQ(Play("release\nframes 2\n"), "");
  EXPECT_FALSE(joystick->gameObject().activeSelf());
  GameController::Instance().ChangeState(EGameState::GamePrepare);
  ASSERT_EQ(Play("frames 2\nclick JoystickToggle\nframes 1\n"), "");
  EXPECT_FALSE(joystick->Initialized());
  EXPECT_FALSE(joystick->gameObject().activeSelf());
  InputTouch::OnDown.Clear();
}

#endif

}  // namespace
}  // namespace debug_ui_test
