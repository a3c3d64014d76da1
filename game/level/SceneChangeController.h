// SceneChangeController: replaces every loaded scene by a list of scenes behind the loading scene.
// All scenes load additively; persistent objects (the application object, the managers) belong to
// no loaded scene and are never touched. The first scene of the list becomes the active scene.
//
// One change runs at a time, as one routine on this component, from StartChange to its end:
//   loading scene in -> screen comes in -> old scenes unloaded (bar 0.1, 0.2) -> m_loadSceneMidAction
//   -> new scenes loaded (0.5) and activated (0.8) -> bar full (1.0), screen goes out,
//   m_loadSceneFinish and m_asyncLoadSceneFinish -> loading scene unloaded -> m_finish.
// A failing callback is logged with its own line and the change goes on.
//
// StartChange refuses, changing nothing, a request made while a change runs and a request that
// could not be carried out (an empty list, a scene that is missing or does not load): the scenes
// that are loaded stay loaded and the player keeps what is on screen. Persistent singleton; main
// thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/singletons/MonoSingleton.h"

class SceneChangeController : public Tov::MonoSingleton<SceneChangeController> {
 public:
  std::string m_loadingSceneName = "GameLoading";
  // After the old scenes are unloaded, before the new ones are requested; stays set after use.
  std::function<void()> m_loadSceneMidAction;
  // When the new scenes are active and the loading screen starts to go out; cleared after use.
  std::function<void()> m_loadSceneFinish;
  // Run to its end right after m_loadSceneFinish, the change waiting for it; cleared after use.
  engine::Routine m_asyncLoadSceneFinish;
  // At the very end of the change; cleared after use (and dropped with a refused request).
  std::function<void()> m_finish;

  // Starts the change and returns at once; false (with one log line) when it was refused.
  bool StartChange(std::vector<std::string> sceneNames);
  // From StartChange until just before m_finish runs, so that m_finish may start the next change.
  bool IsChanging() const { return m_changing && m_change.running(); }

  void Describe(engine::FieldVisitor& v) override;

 private:
  engine::Routine Change(std::vector<std::string> sceneNames);

  engine::RoutineHandle m_change;
  bool m_changing = false;
};
