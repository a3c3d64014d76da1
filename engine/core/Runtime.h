// Runtime: the frame loop, the loaded scenes, the systems, routines and deferred destruction.
//
// One frame, in order:
//   1. systems' BeginFrame (platform events and input)
//   2. as many fixed steps as the accumulated scaled time asks for: components' FixedUpdate, then
//      systems' FixedStep (physics, then trigger callbacks)
//   3. systems' PreUpdate (pointer press/release over colliders)
//   4. Start of components that have not started
//   5. components' Update, then systems' Update
//   6. routines waiting a frame, a time or a condition resume
//   7. components' LateUpdate, then systems' LateUpdate
//   8. systems' Render (rendering and the GUI pass)
//   9. routines waiting for the end of the frame
//  10. deferred destruction
//  11. systems' EndFrame (scene operations advance)
// Exceptions thrown by callbacks are logged and the frame goes on.
//
// While the application is paused (SetPaused: sent to the background, or a script's pause) Frame
// runs no game frame: game time, the frame count, fixed steps, physics, agents, animation, tweens,
// routines and timers all hold still, and the next frame after the resume goes on from the same
// state with an ordinary step. Only real time passes, and systems' WhilePaused runs (the script).
//
// Inside each phase, systems run in the order they were added. The engine's systems are added all
// at once, in that order, by AddEngineSystems (engine/platform/EngineSystems.h): the platform is the
// lowest module that knows every system, so the list lives there rather than here. The game and
// every test that runs engine systems start a runtime with it; a system is found with
// Runtime::Get<S>() or Runtime::TryGet<S>() (there is one runtime at a time), and is never created
// on first use.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameCallback.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace engine {

class GameObject;
class Component;

// Every headless run advances all clocks by this step per frame, so that it replays exactly for a seed.
inline constexpr double kHeadlessFrameStep = 1.0 / 60.0;

struct RuntimeConfig {
  bool headless = true;
  uint64_t seed = 0;
  std::string dataDir;    // persistent data directory (created)
  std::string assetsDir;  // defaults to the source tree's assets/
  // Fixed frame step for headless runs (deterministic); 0 uses the real frame time.
  double fixedFrameStep = kHeadlessFrameStep;
  bool developmentRun = false;
};

class Runtime {
 public:
  explicit Runtime(RuntimeConfig config);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* TryCurrent();

  // Runs one frame. `realDeltaSeconds` is ignored when a fixed frame step is configured.
  void Frame(double realDeltaSeconds = 0);
  // Quit notifications (OnApplicationQuit), then every object is destroyed. Idempotent.
  void Shutdown();

  const RuntimeConfig& config() const { return config_; }
  // The platform falls back to the fixed headless step when no window could be opened.
  void SetFixedFrameStep(double step) {
    config_.fixedFrameStep = step;
    config_.headless = step > 0;
  }
  TimeState& time() { return time_; }
  RandomGenerator& random() { return random_; }
  // A second stream, seeded alike, for what only shows (particles): effects never move the draws
  // that gameplay makes.
  RandomGenerator& effectsRandom() { return effectsRandom_; }

  // Application state.
  void RequestQuit(int exitCode);
  bool quitRequested() const { return quitRequested_; }
  int exitCode() const { return exitCode_; }
  bool isQuitting() const { return quitting_; }
  // OnApplicationPause to every live component (also when the state does not change); from the next
  // Frame on, no game frame runs until SetPaused(false).
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  void SetFocused(bool focused);
  bool focused() const { return focused_; }
  int targetFrameRate = -1;
  int screenWidth = 1080;  // see Screen
  int screenHeight = 1920;

  // Scenes. The persistent scene ("DontDestroyOnLoad") is not counted among the loaded scenes.
  Scene& CreateScene(const std::string& name, const std::string& path = "");
  // Destroys every object of the scene (callbacks run) and forgets it.
  void UnloadScene(Scene& scene);
  // Objects of an unloaded scene wake up (Awake/OnEnable) when it is marked loaded.
  void MarkSceneLoaded(Scene& scene);
  std::vector<Scene*> scenes() const;  // loaded or loading, in load order
  Scene* FindScene(const std::string& name) const;
  Scene& persistentScene() { return *persistent_; }
  // Never loaded, never listed: clones and half-read scene files are built here, without callbacks,
  // and moved into a live scene when complete.
  Scene& stagingScene() { return *staging_; }
  Scene* activeScene() const { return active_; }
  void SetActiveScene(Scene& scene) { active_ = &scene; }
  // Moves a root object (and its subtree) to another scene; used by DontDestroyOnLoad and Instantiate.
  void MoveToScene(GameObject& root, Scene& scene);
  void DontDestroyOnLoad(GameObject& object);

  // Every root object of the loaded scenes (not those still loading), then of the persistent scene.
  std::vector<GameObject*> AllRoots() const;

  // Systems. The engine's own are added once, in phase order, by AddEngineSystems (see the top of
  // this file); AddSystem is for that function and for tests of the frame loop itself.
  template <class S, class... Args>
  S& AddSystem(Args&&... args) {
    // A second one would take the first one's place for Get while both kept running.
    if (systemIndex_.count(std::type_index(typeid(S)))) SystemAddedTwice(typeid(S));
    auto s = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *s;
    systemIndex_[std::type_index(typeid(S))] = s.get();
    systems_.push_back(std::move(s));
    return ref;
  }
  // The running runtime's system of type S; throws std::logic_error naming S when no runtime runs
  // or it has no such system.
  template <class S>
  static S& Get() {
    if (S* s = TryGet<S>()) return *s;
    MissingSystem(typeid(S));
  }
  // The running runtime's system of type S, or null when no runtime runs or it has none.
  template <class S>
  static S* TryGet() {
    Runtime* rt = TryCurrent();
    if (!rt) return nullptr;
    auto it = rt->systemIndex_.find(std::type_index(typeid(S)));
    return it == rt->systemIndex_.end() ? nullptr : static_cast<S*>(it->second);
  }

  // Calls fn for every enabled component on an active object (OnGUI, broadcasts).
  void ForEachLiveComponent(const std::function<void(Component&)>& fn);
  // The same walk over only those whose type overrides OnGUI (Component::frameCallbacks), in the same order.
  void ForEachLiveGUIComponent(const std::function<void(Component&)>& fn);

  // --- used by GameObject, Component and Object ---
  void OnHierarchyActivated(GameObject& go);    // the object became active in the hierarchy
  void OnHierarchyDeactivated(GameObject& go);  // the object stopped being active in the hierarchy
  void OnComponentAdded(Component& c);
  void OnComponentEnabledChanged(Component& c);
  void ScheduleDestroy(Object& object, float delaySeconds);
  void DestroyNow(Object& object);
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutinesOf(const Component& owner);
  void Suspend(RoutineState& state, coro::coroutine_handle<> leaf, WaitKind kind, double resumeAt,
               std::function<bool()> until);
  uint64_t NextInstanceId() { return ++lastInstanceId_; }
  int NextSceneHandle() { return ++lastSceneHandle_; }

 private:
  struct RoutineEntry {
    std::shared_ptr<RoutineState> state;
    const Component* owner;
    Ref<Component> ownerRef;
  };
  struct PendingDestroy {
    std::shared_ptr<ObjectHandle> handle;
    double at;  // scaled time
  };

  [[noreturn]] static void MissingSystem(const std::type_info& type);
  [[noreturn]] static void SystemAddedTwice(const std::type_info& type);
  void Invoke(Component& c, void (Component::*fn)(), const char* what);
  void ForEachSystem(void (System::*phase)());
  void RefreshRealTime();
  void PausedTurn();
  void Register(Component& c);
  void Unregister(Component& c);
  void Wake(Component& c);
  void RunStarts();
  template <void (Component::*Fn)()>
  void RunUpdate(FrameCallback which);
  void AddLive(Component& c);
  void RunRoutines(bool endOfFrame);
  void Resume(const std::shared_ptr<RoutineState>& state);
  void RunDestroys();
  void Compact();
  void DisableTree(GameObject& go, std::vector<Component*>& awoken);
  void FreeObject(GameObject& go);
  static void MarkPendingTree(GameObject& go);

  RuntimeConfig config_;
  TimeState time_;
  RandomGenerator random_;
  RandomGenerator effectsRandom_;
  double fixedAccumulator_ = 0;
  double realClock_ = 0;  // headless: fixed steps counted
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();

  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> staging_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;

  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<std::type_index, System*> systemIndex_;

  std::vector<Component*> live_;  // started, enabled and active; nulls are compacted away
  // Per frame callback, those of live_ whose type overrides it, in the same order.
  std::array<std::vector<Component*>, kFrameCallbackCount> callbackLive_;
  bool liveHoles_ = false;                // a slot of live_ (and of the callback lists) was cleared this frame
  std::vector<Component*> pendingStart_;  // enabled and active, waiting for Start
  std::vector<RoutineEntry> routines_;
  std::vector<PendingDestroy> destroys_;

  bool quitRequested_ = false;
  bool quitting_ = false;
  bool shutDown_ = false;
  bool focused_ = true;
  bool paused_ = false;
  int exitCode_ = 0;
  uint64_t lastInstanceId_ = 0;
  int lastSceneHandle_ = 0;
};

}  // namespace engine
