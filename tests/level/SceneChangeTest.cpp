// The scene change as the game runs it: from the Boot scene to the first level behind the loading
// screen, its log lines, its progress bar, its frames and its callbacks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Ref.h"
#include "game/events/EventManager.h"
#include "game/level/GameLevelManager.h"
#include "game/level/SceneChangeController.h"
#include "game/save/GameSaver.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

using Names = std::vector<std::string>;

// The cases use the one SceneChangeController the booted game runs on. Callbacks are set on it
// before StartChange, because the change picks them up from these members while it runs.
class SceneChange : public LevelGame {
 protected:
  // The change's own lines, in order.
  Names ChangeLines() const {
    // Prefixes count only at position 0. A failure line also begins with [tam], so an unexpected
    // error lands in this list and breaks an exact comparison.
    Names out;
    for (auto& l : lines)
      if (l.text.rfind("[tam]", 0) == 0 || l.text.rfind("LoadingScene:", 0) == 0 || l.text.rfind("加载新场景:", 0) == 0)
        out.push_back(l.text);
    return out;
  }
  static SceneChangeController& Controller() { return SceneChangeController::Instance(); }
  // With no change running the condition already holds, so this proves something only after a
  // start that was accepted.
  bool RunUntilSettled() {
    return RunUntil([] { return !Controller().IsChanging(); });
  }
};

TEST_F(SceneChange, BootLoadsTheFirstLevelAndTheUiBehindTheLoadingScreenAndPreparesIt) {
  ASSERT_TRUE(Boot());
  // Taken before the script runs the change to its end, so that alive() can tell whether this very
  // object outlived the Boot scene; a second search by name could find another one.
  engine::Ref<engine::GameObject> app(engine::GameObject::Find("_AppObject"));
  EXPECT_EQ(Play("expect-state GamePrepare\n"), "");

  // The whole list is compared, so neither Boot nor GameLoading may be left over. The persistent
  // scene does not show up in it, which is why its objects are checked separately below.
  EXPECT_EQ(LoadedScenes(), (Names{"Level_01", "GameUI"}));
  EXPECT_EQ(ActiveScene(), "Level_01");
  EXPECT_EQ(GameSaver::Instance().Record().levels.currentLevelID, 3010101);  // a fresh save
  EXPECT_EQ(GameLevelManager::Instance().GetCurLevelIdx(), 1);
  ASSERT_TRUE(app.alive());
  EXPECT_TRUE(app->scene().isPersistent());
  for (engine::Component* manager : std::initializer_list<engine::Component*>{
           &GameController::Instance(), &EventManager::Instance(), &GameLevelManager::Instance(), &Controller()})
    EXPECT_TRUE(manager->gameObject().scene().isPersistent()) << manager->gameObject().name();

  EXPECT_EQ(ChangeLines(), (Names{
                               "[tam]开始切换场景",
                               "[tam]加载loading场景",
                               // Once as the change starts (in Boot's wake-up, before any frame)
                               // and once in the first frame, before the load's first step.
                               "LoadingScene:progress:0,isDone:False,allowSceneActivation:False",
                               "LoadingScene:progress:0,isDone:False,allowSceneActivation:False",
                               "LoadingScene:progress:0.45,isDone:False,allowSceneActivation:False",
                               "LoadingScene:progress:0.9,isDone:False,allowSceneActivation:False",
                               "[tam]卸载资源缓存",
                               "[tam]卸载当前场景,场景数量:2",
                               "加载新场景:2",
                               "[tam]准备完成场景加载",
                               "[tam]完成新场景加载:2",
                               "[tam]卸载loading场景",
                               "LoadingScene:progress:0,isDone:False",
                               "LoadingScene:progress:1,isDone:True",
                               "[tam]切换场景完成",
                           }));
  // The finish callback is the change's last act, and it raises the prepare state.
  const Stamped* done = FindLine("[tam]切换场景完成");
  ASSERT_NE(done, nullptr);
  // FindLine returns a pointer into lines, so subtracting lines.data() gives an index, and each
  // search starts where the last one ended. No frame may run in between: a newly logged line can
  // move the vector's storage and leave the pointers dangling.
  const Stamped* loaded = FindLine("[Tovka] 加载Level_01场景成功", static_cast<size_t>(done - lines.data()));
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(FindLine("[Tovka] GameController.GamePrepare()  游戏准备", static_cast<size_t>(loaded - lines.data())),
            nullptr);
  // The search above shows one entry after the finish; a total of one rules out an earlier entry.
  EXPECT_EQ(CountExact("[Tovka] GameController.GamePrepare()  游戏准备"), 1);

  // The comparison is exact and in order. The next case builds on that order: index 1 is the 0.2
  // mark.
  std::vector<float> shown;
  for (auto& p : progress) shown.push_back(p.value);
  EXPECT_EQ(shown, (std::vector<float>{0.1f, 0.2f, 0.5f, 0.8f, 1.0f}));
  EXPECT_FALSE(Controller().IsChanging());
}

TEST_F(SceneChange, TheMidActionCostsOneFrameWhenSetAndRunsOnEveryChangeUntilCleared) {
  ASSERT_TRUE(BootToPrepare());
  // Without it the new scenes are requested in the frame whose end follows the 0.2 mark.
  ASSERT_EQ(progress.size(), 5u);
  // Only the start-up change has run so far, so the first match is its request.
  const Stamped* request = FindLine("加载新场景:");
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->frame, progress[1].frame);

  int runs = 0;
  Controller().m_loadSceneMidAction = [&] { ++runs; };
  for (int change = 1; change <= 2; ++change) {
    // Both resets confine the checks to this change: the search skips earlier requests, and
    // progress[1] is again this change's 0.2 mark. The second pass asks for scenes that are
    // already loaded and still has to go through all five marks.
    size_t from = lines.size();
    progress.clear();
    ASSERT_TRUE(Controller().StartChange({"Level_02", "GameUI"}));
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(runs, change);
    request = FindLine("加载新场景:", from);
    ASSERT_NE(request, nullptr);
    ASSERT_EQ(progress.size(), 5u);
    // If the 0.2 mark falls in frame 100, the request is logged in frame 100 without the action
    // and in frame 101 with it.
    EXPECT_EQ(request->frame, progress[1].frame + 1);
  }
  EXPECT_TRUE(Controller().m_loadSceneMidAction);
  EXPECT_EQ(LoadedScenes(), (Names{"Level_02", "GameUI"}));
}

TEST_F(SceneChange, FailingCallbacksAreLoggedTheChangeGoesOnAndOneShotCallbacksAreNotCalledAgain) {
  ASSERT_TRUE(BootToPrepare());
  int finishCalls = 0;
  auto throwing = [](const char* what) { return [what] { throw std::runtime_error(what); }; };
  // Throws only after a frame has passed, so the exception comes out of a resumed coroutine and
  // not out of its first step.
  auto failingRoutine = []() -> engine::Routine {
    co_await engine::NextFrame{};
    throw std::runtime_error("async broke");
  };
  Controller().m_loadSceneMidAction = throwing("mid broke");
  Controller().m_loadSceneFinish = throwing("before end broke");
  Controller().m_asyncLoadSceneFinish = failingRoutine();
  Controller().m_finish = [&] {
    ++finishCalls;
    throw std::runtime_error("end broke");
  };
  ASSERT_TRUE(Controller().StartChange({"Level_02", "GameUI"}));
  ASSERT_TRUE(RunUntilSettled());
  // One line for each callback shows that a failure does not keep the later callbacks from
  // running.
  EXPECT_EQ(CountExact("[tam]加载场景中回调报错:mid broke"), 1);
  EXPECT_EQ(CountExact("[tam]加载场景结束前,回调报错,before end broke"), 1);
  EXPECT_EQ(CountExact("[tam]加载场景结束前,异步回调报错,async broke"), 1);
  EXPECT_EQ(CountExact("[tam]加载场景结束,回调报错,end broke"), 1);
  EXPECT_EQ(finishCalls, 1);
  EXPECT_EQ(LoadedScenes(), (Names{"Level_02", "GameUI"}));
  EXPECT_EQ(ActiveScene(), "Level_02");

  // The mid action is the one callback that outlives a change, so it is cleared by hand. The
  // others are left as they are: finishCalls staying at 1 shows that the change to Level_03 found
  // no finish callback.
  Controller().m_loadSceneMidAction = nullptr;
  ASSERT_TRUE(Controller().StartChange({"Level_03", "GameUI"}));
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(finishCalls, 1);
  EXPECT_EQ(CountExact("[tam]加载场景结束,回调报错,end broke"), 1);
  EXPECT_EQ(LoadedScenes(), (Names{"Level_03", "GameUI"}));
}

TEST_F(SceneChange, TheAsyncFinishRunsToItsEndBeforeTheLoadingScreenGoes) {
  ASSERT_TRUE(BootToPrepare());
  int steps = 0;
  bool loadingSceneAtEnd = false;
  // The counter and the flag are parameters, not captures. Captures would live in the lambda
  // object, a temporary that is gone after this statement, while the coroutine is still suspended;
  // parameters are kept in the coroutine's own frame. The locals they refer to must last until the
  // change has settled.
  Controller().m_asyncLoadSceneFinish = [](int& count, bool& loadingThere) -> engine::Routine {
    for (; count < 3; ++count) co_await engine::NextFrame{};
    loadingThere = engine::SceneManager::GetSceneByName("GameLoading") != nullptr;
  }(steps, loadingSceneAtEnd);
  ASSERT_TRUE(Controller().StartChange({"Level_02", "GameUI"}));
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(loadingSceneAtEnd);
  EXPECT_FALSE(Controller().m_asyncLoadSceneFinish.valid());
}

TEST_F(SceneChange, AFinishCallbackMayStartTheNextChangeAndKeepsItsCallback) {
  ASSERT_TRUE(BootToPrepare());
  int secondFinished = 0;
  bool secondStarted = false;
  // Replaces m_finish while the old callback is still running. If the controller cleared the
  // member after the call returned, the new callback would be lost and secondFinished would stay
  // 0.
  Controller().m_finish = [&] {
    Controller().m_finish = [&] { ++secondFinished; };
    // A start during a change is refused, so this succeeds only if the first change already counts
    // as over when its finish callback runs.
    secondStarted = Controller().StartChange({"Level_03", "GameUI"});
  };
  ASSERT_TRUE(Controller().StartChange({"Level_02", "GameUI"}));
  // Waits for the second callback itself, since IsChanging would not tell which of the two changes
  // had ended.
  ASSERT_TRUE(RunUntil([&] { return secondFinished > 0; }));
  EXPECT_TRUE(secondStarted);
  EXPECT_EQ(LoadedScenes(), (Names{"Level_03", "GameUI"}));
}

TEST_F(SceneChange, AScenePresentUnderARequestedNameIsLoadedAfresh) {
  ASSERT_TRUE(BootToPrepare());
  // Returns Refs because they read as false once their object is destroyed, which a raw pointer
  // could not show. GameUI must be loaded when this is called.
  auto uiRoots = [] {
    std::vector<engine::Ref<engine::GameObject>> roots;
    for (engine::GameObject* root : engine::SceneManager::GetSceneByName("GameUI")->GetRootGameObjects())
      roots.emplace_back(root);
    return roots;
  };
  auto before = uiRoots();
  // With no roots the loop below would check nothing and pass.
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(Controller().StartChange({"Level_01", "GameUI"}));
  ASSERT_TRUE(RunUntilSettled());
  for (auto& old : before) EXPECT_FALSE(old);
  EXPECT_EQ(uiRoots().size(), before.size());
  EXPECT_EQ(LoadedScenes(), (Names{"Level_01", "GameUI"}));
}

TEST_F(SceneChange, ASecondStartWhileAChangeRunsIsRefusedAndLeavesTheRunningChangeAlone) {
  ASSERT_TRUE(Boot());
  Frames(3);
  ASSERT_TRUE(Controller().IsChanging());
  EXPECT_FALSE(Controller().StartChange({"Level_02", "GameUI"}));
  EXPECT_EQ(CountExact("[tam]正在切换场景,忽略新的切换请求"), 1);
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(CountExact("[tam]开始切换场景"), 1);
  EXPECT_EQ(LoadedScenes(), (Names{"Level_01", "GameUI"}));
  EXPECT_EQ(CountExact("[Tovka] 加载Level_01场景成功"), 1);  // the running change kept its callback
}

TEST_F(SceneChange, ARequestThatCannotBeCarriedOutChangesNothingAndTheGameGoesOn) {
  ASSERT_TRUE(BootToPrepare());
  // In the last case the first name is good and only the second is bad, so the request has to be
  // judged as a whole before any scene is touched.
  struct Case {
    Names request;
    const char* says;
  } cases[] = {
      {{}, "the request names no scene"},
      {{"Level_Missing", "GameUI"}, "scene 'Level_Missing' has no file "},
      {{"Level_01", "../Boot"}, "'../Boot' is not a plain scene name"},
  };
  for (const Case& c : cases) {
    // Without this index the second case would find the error line of the first.
    size_t from = lines.size();
    int finishCalls = 0;
    Controller().m_finish = [&] { ++finishCalls; };
    EXPECT_FALSE(Controller().StartChange(c.request)) << c.says;
    const Stamped* error = FindLine("[tam]切换场景失败,当前场景保持不变:", from);
    ASSERT_NE(error, nullptr) << c.says;
    EXPECT_EQ(error->type, engine::LogType::Error);
    EXPECT_NE(error->text.find(c.says), std::string::npos) << error->text;
    EXPECT_FALSE(Controller().IsChanging());
    EXPECT_FALSE(Controller().m_finish);  // dropped: a later change must not run it
    // Gives a change started by mistake, or a late callback, time to show itself.
    Frames(10);
    EXPECT_EQ(finishCalls, 0);
    EXPECT_EQ(LoadedScenes(), (Names{"Level_01", "GameUI"}));
    EXPECT_EQ(ActiveScene(), "Level_01");
    EXPECT_EQ(State(), EGameState::GamePrepare);
  }
  // The single start line is the one from start-up.
  EXPECT_EQ(CountExact("[tam]开始切换场景"), 1);

  GameLevelManager::Instance().LoadLevel(3010102);
  EXPECT_TRUE(RunToNextPrepare());
  EXPECT_EQ(LoadedScenes(), (Names{"Level_02", "GameUI"}));
}

}  // namespace
}  // namespace level_test
