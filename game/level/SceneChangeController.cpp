#include "game/level/SceneChangeController.h"

#include <exception>
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/level/ChangeSceneLoading.h"
#include "game/level/LoadingData.h"
#include "game/level/SceneLoadCheck.h"
#include "game/logging/Debugger.h"

BR_REGISTER_COMPONENT(SceneChangeController);

namespace {

using State = ChangeSceneLoading::ELoadingSceneState;

// The loading scene's objects are awake once its load is done, so its screen is there at once;
// this only keeps a loading scene without a screen from holding the change forever.
constexpr int kScreenWaitFrames = 60;

// Runs a callback the caller handed over; a failure is logged with the caller's line and the
// change goes on.
void RunGuarded(const std::function<void()>& callback, const char* errorFormat) {
  try {
    callback();
  } catch (const std::exception& e) {
    Tov::Debugger::LogError(errorFormat, e);
  } catch (...) {
    Tov::Debugger::LogError(errorFormat, "unknown exception");
  }
}

template <class Pred>
bool All(const std::vector<LoadingData>& datas, Pred pred) {
  for (const LoadingData& d : datas)
    if (!pred(d)) return false;
  return true;
}

// Why the change could not be carried out, or empty. Checked before anything is touched.
std::string RequestProblem(const std::vector<std::string>& sceneNames, const std::string& loadingSceneName) {
  if (sceneNames.empty()) return "the request names no scene";
  if (std::string why = SceneLoadCheck::WhyNotLoadable(loadingSceneName); !why.empty()) return why;
  for (const std::string& name : sceneNames)
    if (std::string why = SceneLoadCheck::WhyNotLoadable(name); !why.empty()) return why;
  return {};
}

}  // namespace

bool SceneChangeController::StartChange(std::vector<std::string> sceneNames) {
  if (IsChanging()) {
    // The running change owns the callback fields; nothing here may touch them.
    Tov::Debugger::LogWarning("[tam]正在切换场景,忽略新的切换请求");
    return false;
  }
  if (std::string why = RequestProblem(sceneNames, m_loadingSceneName); !why.empty()) {
    Tov::Debugger::LogError("[tam]切换场景失败,当前场景保持不变:{0}", why);
    // The callbacks were handed over for this change; a later change must not run them.
    m_loadSceneFinish = nullptr;
    m_asyncLoadSceneFinish = engine::Routine();
    m_finish = nullptr;
    return false;
  }
  m_changing = true;
  m_change = StartRoutine(Change(std::move(sceneNames)));
  return true;
}

engine::Routine SceneChangeController::Change(std::vector<std::string> sceneNames) {
  using engine::SceneManager;
  // Set when a scene that passed the check still failed to load (its file changed meanwhile).
  bool failed = false;

  Tov::Debugger::Log("[tam]开始切换场景");
  Tov::Debugger::Log("[tam]加载loading场景");
  std::shared_ptr<engine::AsyncOperation> loadingOp =
      SceneManager::LoadSceneAsync(m_loadingSceneName, engine::LoadSceneMode::Additive);
  loadingOp->allowSceneActivation = false;
  while (true) {
    Tov::Debugger::Log("LoadingScene:progress:{0},isDone:{1},allowSceneActivation:{2}", loadingOp->progress(),
                       loadingOp->isDone(), loadingOp->allowSceneActivation);
    if (loadingOp->isDone()) break;  // failed: the change goes on without a loading screen
    if (loadingOp->progress() >= 0.9f && !loadingOp->allowSceneActivation) {
      loadingOp->allowSceneActivation = true;
      break;
    }
    co_await engine::NextFrame{};
  }

  LoadingData loading(m_loadingSceneName, loadingOp);
  while (engine::Scene* s = loading.scene()) {
    if (s->isLoaded()) break;
    co_await engine::NextFrame{};
  }
  engine::Ref<ChangeSceneLoading> screen;
  if (engine::Scene* s = loading.scene()) {
    SceneManager::SetActiveScene(s);
    for (int i = 0;; ++i) {
      if (ChangeSceneLoading* found = engine::FindObjectOfType<ChangeSceneLoading>()) {
        screen = found;
        break;
      }
      if (i >= kScreenWaitFrames || !loading.scene()) break;
      co_await engine::NextFrame{};
    }
  }
  if (!screen) Tov::Debugger::LogError("[tam]没有找到加载界面ChangeSceneLoading,切换场景继续");
  auto setProgress = [&screen](float v) {
    if (screen.alive()) screen->SetSliderValue(v);
  };
  // A screen that is gone (its scene unloaded by someone else) no longer holds the change.
  auto screenIsNot = [&screen](State state) { return screen.alive() && screen->m_loadingSceneState != state; };

  if (screen.alive()) screen->StartIn();
  while (screenIsNot(State::Stay)) co_await engine::NextFrame{};

  Tov::Debugger::Log("[tam]卸载资源缓存");
  setProgress(0.1f);

  Tov::Debugger::Log("[tam]卸载当前场景,场景数量:{0}", SceneManager::sceneCount());
  std::vector<LoadingData> datas;
  for (int i = SceneManager::sceneCount() - 1; i >= 0; --i) {
    std::string name = SceneManager::GetSceneAt(i)->name();
    if (name == m_loadingSceneName) continue;
    auto op = SceneManager::UnloadSceneAsync(name);
    datas.emplace_back(std::move(name), std::move(op));
  }
  while (!All(datas, [](const LoadingData& d) { return d.done(); })) co_await engine::NextFrame{};

  setProgress(0.2f);
  co_await engine::EndOfFrame{};

  if (m_loadSceneMidAction) {
    std::function<void()> mid = m_loadSceneMidAction;  // the action may reset the field while it runs
    RunGuarded(mid, "[tam]加载场景中回调报错:{0}");
    co_await engine::EndOfFrame{};
  }

  Tov::Debugger::Log("加载新场景:{0}", sceneNames.size());
  datas.clear();
  for (const std::string& name : sceneNames) {
    auto op = SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
    op->allowSceneActivation = false;
    datas.emplace_back(name, std::move(op));
  }
  while (!All(datas, [](const LoadingData& d) { return d.done() || d.m_async->progress() >= 0.9f; }))
    co_await engine::NextFrame{};

  Tov::Debugger::Log("[tam]准备完成场景加载");
  setProgress(0.5f);
  for (LoadingData& d : datas) d.m_async->allowSceneActivation = true;
  while (!All(datas, [](const LoadingData& d) {
    engine::Scene* s = d.scene();
    return !s || s->isLoaded();
  }))
    co_await engine::NextFrame{};
  for (const LoadingData& d : datas) {
    if (!d.failed()) continue;
    failed = true;
    Tov::Debugger::LogError("[tam]场景{0}加载失败:{1}", d.m_sceneName, d.m_async->error());
  }

  // The first requested scene, or when it failed the first one that did load.
  for (const LoadingData& d : datas)
    if (SceneManager::SetActiveScene(d.scene())) break;
  Tov::Debugger::Log("[tam]完成新场景加载:{0}", sceneNames.size());
  setProgress(0.8f);
  while (screenIsNot(State::Stay)) co_await engine::NextFrame{};

  setProgress(1.0f);
  if (screen.alive()) screen->StartOut();
  if (m_loadSceneFinish) {
    std::function<void()> finish = std::move(m_loadSceneFinish);
    m_loadSceneFinish = nullptr;
    RunGuarded(finish, "[tam]加载场景结束前,回调报错,{0}");
  }
  if (m_asyncLoadSceneFinish.valid()) {
    engine::Routine after = std::move(m_asyncLoadSceneFinish);
    try {
      co_await std::move(after);
    } catch (const std::exception& e) {
      Tov::Debugger::LogError("[tam]加载场景结束前,异步回调报错,{0}", e);
    } catch (...) {
      Tov::Debugger::LogError("[tam]加载场景结束前,异步回调报错,{0}", "unknown exception");
    }
  }

  while (screenIsNot(State::OutFinish)) co_await engine::NextFrame{};

  Tov::Debugger::Log("[tam]卸载loading场景");
  if (std::shared_ptr<engine::AsyncOperation> op = SceneManager::UnloadSceneAsync(m_loadingSceneName)) {
    while (true) {
      Tov::Debugger::Log("LoadingScene:progress:{0},isDone:{1}", op->progress(), op->isDone());
      if (op->isDone()) break;
      co_await engine::NextFrame{};
    }
  }

  Tov::Debugger::Log("[tam]切换场景完成");
  // Over before m_finish runs: a change that m_finish starts is not refused, and its own m_finish
  // is not cleared by this one.
  m_changing = false;
  std::function<void()> finish = std::move(m_finish);
  m_finish = nullptr;
  if (failed) {
    Tov::Debugger::LogError("[tam]切换场景没有完成,不调用结束回调");
  } else if (finish) {
    RunGuarded(finish, "[tam]加载场景结束,回调报错,{0}");
  }
}

void SceneChangeController::Describe(engine::FieldVisitor& v) {
  MonoSingleton::Describe(v);
  v("m_loadingSceneName", m_loadingSceneName);
}
