/*
 * Drives the game loop and the life cycle of scenes, components, routines and systems. Frame
 * advances the clocks, then runs fixed steps, pending Starts, updates, waiting routines,
 * rendering, end-of-frame routines and destruction in a set order. Wake queues a component for
 * Start; RunStarts moves it to live_, whose slot indices let Unregister null an entry while a pass
 * is still running, and Compact closes the holes at the end of the frame. Callbacks can change
 * these lists as they are walked, hence the index loops, snapshots and repeated state checks.
 * g_current gives code without a Runtime reference access to the one instance.
 */
#include "engine/core/Runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

Runtime* g_current = nullptr;  // the one live runtime; set for its lifetime (RAII)
// Example: with fixedDeltaTime 0.02 and 0.2 s accumulated, 8 steps run and the rest is dropped.
constexpr int kMaxFixedStepsPerFrame = 8;

// Objects whose DestroyNow is under way. An OnDisable or OnDestroy handler that destroys the same
// object again finds it here, and the nested call returns.
std::unordered_set<const Object*>& Freeing() {
  static std::unordered_set<const Object*> set;
  return set;
}

}  // namespace

namespace detail {
double ScaledNow() { return g_current ? g_current->time().time : 0.0; }
double RealNow() { return g_current ? g_current->time().realtimeSinceStartup : 0.0; }
uint64_t FrameNow() { return g_current ? g_current->time().frameCount : 0; }
void Suspend(RoutineState& state, coro::coroutine_handle<> leaf, WaitKind kind, double resumeAt,
             std::function<bool()> until) {
  if (g_current) g_current->Suspend(state, leaf, kind, resumeAt, std::move(until));
}
}  // namespace detail

Runtime::Runtime(RuntimeConfig config)
    : config_(std::move(config)), random_(config_.seed), effectsRandom_(EffectsSeed(config_.seed)) {
  // Throwing from the constructor skips ~Runtime, so g_current keeps pointing at the runtime that
  // was there first.
  if (g_current) throw std::logic_error("only one Runtime may exist at a time");
  g_current = this;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", "", -1);
  persistent_->persistent_ = true;
  persistent_->loaded_ = true;
  // Not marked loaded, unlike persistent_: objects held here get no Awake until MoveToScene puts
  // them in a loaded scene.
  staging_ = std::make_unique<Scene>("__staging", "", -2);
  if (!config_.dataDir.empty()) {
    // With an error_code, a failure to create the directory does not throw and construction goes
    // on.
    std::error_code ec;
    std::filesystem::create_directories(config_.dataDir, ec);
  }
}

Runtime::~Runtime() {
  // Runs while the systems and g_current are still in place, because quit and destroy callbacks
  // may use both.
  Shutdown();
  // Last added, first gone; a system going away is no longer found by those still there.
  while (!systems_.empty()) {
    std::unique_ptr<System> last = std::move(systems_.back());
    systems_.pop_back();
    std::erase_if(systemIndex_, [&](const auto& entry) { return entry.second == last.get(); });
    last.reset();
  }
  systemIndex_.clear();
  // Cleared after the last system is gone, so system destructors can still call Current.
  g_current = nullptr;
}

namespace {
std::string SystemName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If demangling
  // fails, the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : type.name();
}
}  // namespace

void Runtime::SystemAddedTwice(const std::type_info& type) {
  throw std::logic_error("the system " + SystemName(type) + " is in this runtime already");
}

void Runtime::MissingSystem(const std::type_info& type) {
  std::string what = SystemName(type);
  if (!g_current) throw std::logic_error("no Runtime is running to have a system " + what);
  throw std::logic_error("no system " + what + " in this runtime (engine systems are added by AddEngineSystems)");
}

Runtime& Runtime::Current() {
  if (!g_current) throw std::logic_error("no Runtime is running");
  return *g_current;
}

Runtime* Runtime::TryCurrent() { return g_current; }

// ---------------------------------------------------------------------------------------------
// The frame

void Runtime::Frame(double realDeltaSeconds) {
  if (shutDown_) return;
  if (paused_) {
    PausedTurn();
    return;
  }
  // A fixed frame step overrides the measured delta. Otherwise the delta is clamped to
  // 0..maximumDeltaTime: a negative one counts as 0, and a long stall advances the game by the
  // maximum at most.
  double dt = config_.fixedFrameStep > 0 ? config_.fixedFrameStep
                                         : std::min<double>(std::max(0.0, realDeltaSeconds), time_.maximumDeltaTime);
  if (config_.fixedFrameStep > 0) realClock_ += config_.fixedFrameStep;
  RefreshRealTime();
  // Raised before any callback runs: RunRoutines compares it with suspendFrame to hold a wait
  // begun in this frame until the next.
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(dt);
  time_.deltaTime = static_cast<float>(dt * time_.timeScale);
  time_.unscaledTime += dt;
  time_.time += dt * time_.timeScale;

  ForEachSystem(&System::BeginFrame);

  // Accumulates scaled time, so a timeScale of 0 stops fixed steps. Example: deltaTime 0.05 with
  // fixedDeltaTime 0.02 runs two steps and carries 0.01 into the next frame.
  fixedAccumulator_ += time_.deltaTime;
  int steps = 0;
  // A fixedDeltaTime of zero or less turns fixed steps off; without that test, 0 >= 0 would hold
  // on each turn.
  while (time_.fixedDeltaTime > 0 && fixedAccumulator_ >= time_.fixedDeltaTime) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    if (++steps > kMaxFixedStepsPerFrame) {
      fixedAccumulator_ = 0;  // the machine cannot keep up: drop the backlog rather than spiral
      break;
    }
    time_.inFixedStep = true;
    time_.fixedTime += time_.fixedDeltaTime;
    RunUpdate<&Component::FixedUpdate>(kFixedUpdateCallback);
    ForEachSystem(&System::FixedStep);
    time_.inFixedStep = false;
  }

  ForEachSystem(&System::PreUpdate);
  // Before Update, so a component woken since the last frame gets its Start first. It gets no
  // FixedUpdate before Start either, as it is not in live_ yet.
  RunStarts();
  RunUpdate<&Component::Update>(kUpdateCallback);
  ForEachSystem(&System::Update);
  RunRoutines(false);
  RunUpdate<&Component::LateUpdate>(kLateUpdateCallback);
  ForEachSystem(&System::LateUpdate);
  ForEachSystem(&System::Render);
  RunRoutines(true);
  // After rendering and the end-of-frame routines, so an object scheduled for destruction during
  // this frame still exists for them.
  RunDestroys();
  ForEachSystem(&System::EndFrame);
  // Comes last because it shifts slot indices, which would make a pass still in progress skip
  // entries.
  Compact();
}

void Runtime::PausedTurn() {
  // Real time goes on (headless: one fixed step per turn, the stand-in for the time away); game
  // time and everything driven by it does not.
  if (config_.fixedFrameStep > 0) realClock_ += config_.fixedFrameStep;
  RefreshRealTime();
  ForEachSystem(&System::WhilePaused);
}

void Runtime::ForEachSystem(void (System::*phase)()) {
  // By index: a test's system may add another while a phase runs.
  for (size_t i = 0; i < systems_.size(); ++i) (systems_[i].get()->*phase)();
}

namespace {
// Logs the exception being handled, thrown by the callback `what` of c.
[[gnu::noinline]] void CallbackFailed(const Component& c, const char* what) {
  // Call this only from a catch block: the bare throw rethrows the exception in flight, and with
  // none it would end the program. This way Invoke and RunUpdate share one set of handlers.
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogException(e);
  } catch (...) {
    Debug::LogError(std::string("unknown exception in ") + what + " of " + c.gameObject().name());
  }
}
}  // namespace

// An exception is logged and goes no further, so callers such as DestroyNow carry on with their
// bookkeeping after a failed callback.
void Runtime::Invoke(Component& c, void (Component::*fn)(), const char* what) {
  try {
    (c.*fn)();
  } catch (...) {
    CallbackFailed(c, what);
  }
}

void Runtime::RunStarts() {
  // Components queued by a Start handler land beyond n and wait for the next frame.
  size_t n = pendingStart_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    // Emptied rather than erased, so the indices stay valid while handlers append to the queue.
    pendingStart_[i] = nullptr;
    if (c->started_ || !c->enabledCalled_) continue;
    c->started_ = true;
    Invoke(*c, &Component::Start, "Start");
    // Start may have disabled the component or marked it for destruction. It may also have
    // disabled and re-enabled it: started_ is already set, so Register has put it in live_, and
    // the slot test prevents a second entry.
    if (c->enabledCalled_ && c->updateSlot_ < 0 && !c->IsDestroyPending()) AddLive(*c);
  }
  pendingStart_.erase(pendingStart_.begin(), pendingStart_.begin() + static_cast<std::ptrdiff_t>(n));
}

// Each callback's list gains and loses its entries together with live_ and is compacted with it,
// so it is live_ without the components whose type leaves that callback as the base's empty one:
// a pass over it makes the calls a pass over live_ makes, in the same order. Components that go
// live during the pass come after the first n in both, and wait for the next pass either way.
// The callback is a constant here, so that each visit is a plain virtual call (as Invoke's).
template <void (Component::*Fn)()>
void Runtime::RunUpdate(FrameCallback which) {
  const std::vector<Component*>& list = callbackLive_[which];
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Null is a slot emptied by Unregister since the last Compact.
    if (!c || !c->enabledCalled_) continue;
    try {
      (c->*Fn)();
    } catch (...) {
      CallbackFailed(*c, "update");
    }
  }
}

// The caller must check that updateSlot_ is negative, or the component would be listed twice. Bit
// k of frameCallbacks_ selects list k: a mask of binary 101 enters lists 0 and 2. The stored slots
// let Unregister find the entries without a search.
void Runtime::AddLive(Component& c) {
  c.updateSlot_ = static_cast<int>(live_.size());
  live_.push_back(&c);
  for (size_t k = 0; k < kFrameCallbackCount; ++k) {
    if (!((c.frameCallbacks_ >> k) & 1u)) continue;
    c.callbackSlots_[k] = static_cast<int>(callbackLive_[k].size());
    callbackLive_[k].push_back(&c);
  }
}

namespace {
// Drops the cleared slots and tells the rest their new index.
template <class SetSlot>
void CompactSlots(std::vector<Component*>& list, SetSlot setSlot) {
  // std::remove keeps the order of the rest, so components are still called in the order they went
  // live. Example: [A, null, C] becomes [A, C], and C's slot goes from 2 to 1.
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  for (size_t i = 0; i < list.size(); ++i) setSlot(*list[i], static_cast<int>(i));
}
}  // namespace

void Runtime::Compact() {
  if (liveHoles_) {
    liveHoles_ = false;
    CompactSlots(live_, [](Component& c, int i) { c.updateSlot_ = i; });
    for (size_t k = 0; k < kFrameCallbackCount; ++k)
      CompactSlots(callbackLive_[k], [k](Component& c, int i) { c.callbackSlots_[k] = i; });
  }
  // Dropping the entry releases the state and with it the coroutine frame. A running routine is
  // kept, because its frame is still executing further up the call stack.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const RoutineEntry& e) { return e.state->done && !e.state->running; }),
                  routines_.end());
}

// Components that go live while fn runs are not visited. Unlike Invoke, this lets an exception
// from fn reach the caller.
void Runtime::ForEachLiveComponent(const std::function<void(Component&)>& fn) {
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = live_[i]; c && c->enabledCalled_) fn(*c);
}

void Runtime::ForEachLiveGUIComponent(const std::function<void(Component&)>& fn) {
  const std::vector<Component*>& list = callbackLive_[kGUICallback];
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = list[i]; c && c->enabledCalled_) fn(*c);
}

// ---------------------------------------------------------------------------------------------
// Activation

void Runtime::Register(Component& c) {
  // Start runs once per component: one enabled again after its Start goes straight back to live_,
  // at the end of the order. One that has not started is queued, and the search keeps it from
  // being queued twice.
  if (c.started_) {
    if (c.updateSlot_ < 0) AddLive(c);
  } else if (std::find(pendingStart_.begin(), pendingStart_.end(), &c) == pendingStart_.end()) {
    pendingStart_.push_back(&c);
  }
}

// Can be called again for the same component: negative slots are skipped. Entries are nulled and
// not erased, since a pass over these lists may be running and erasing would shift the entries it
// has yet to visit.
void Runtime::Unregister(Component& c) {
  if (c.updateSlot_ >= 0) {
    live_[static_cast<size_t>(c.updateSlot_)] = nullptr;
    c.updateSlot_ = -1;
    for (size_t k = 0; k < kFrameCallbackCount; ++k) {
      int& slot = c.callbackSlots_[k];
      if (slot < 0) continue;
      callbackLive_[k][static_cast<size_t>(slot)] = nullptr;
      slot = -1;
    }
    liveHoles_ = true;
  }
  // Also cancels a Start that is still queued; enabling the component again queues it anew.
  std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
}

void Runtime::Wake(Component& c) {
  if (c.IsTransform() || c.IsDestroyPending()) return;
  if (!c.awoken_) {
    // Set before the call, so that an Awake which toggles its own object does not run a second
    // time. Awake does not depend on enabled_; OnEnable does.
    c.awoken_ = true;
    Invoke(c, &Component::Awake, "Awake");
  }
  // Tested after Awake, which may have disabled the component, deactivated its object or scheduled
  // its destruction. In these cases OnEnable is not called now.
  if (c.enabled_ && !c.enabledCalled_ && c.gameObject().activeInHierarchy() && !c.IsDestroyPending()) {
    c.enabledCalled_ = true;
    Register(c);
    Invoke(c, &Component::OnEnable, "OnEnable");
  }
}

void Runtime::OnHierarchyActivated(GameObject& go) {
  if (!go.activeInHierarchy() || go.IsDestroyPending() || !go.scene().isLoaded()) return;
  // Awake and OnEnable may destroy this object; the reference is then empty and the loop stops
  // before touching it.
  Ref<GameObject> self(go);
  for (size_t i = 0; i < go.components_.size(); ++i) {
    if (!self || !go.activeInHierarchy()) return;
    Wake(*go.components_[i]);
  }
  // Copied, because callbacks may add, move or destroy children. A child that has gone, has a new
  // parent or is inactive is skipped below.
  std::vector<Ref<GameObject>> children;
  for (auto& ch : go.children_) children.emplace_back(ch.get());
  for (auto& ch : children)
    if (ch && ch->parent_ == &go && ch->activeSelf_) OnHierarchyActivated(*ch);
}

void Runtime::OnHierarchyDeactivated(GameObject& go) {
  Ref<GameObject> self(go);
  for (size_t i = 0; i < go.components_.size(); ++i) {
    if (!self) return;
    Component& c = *go.components_[i];
    // Done for disabled components too, since their routines can still be waiting.
    StopRoutinesOf(c);
    if (c.enabledCalled_) {
      // Cleared before the callback, so that a nested deactivation from OnDisable does not call it
      // again.
      c.enabledCalled_ = false;
      Unregister(c);
      Invoke(c, &Component::OnDisable, "OnDisable");
    }
  }
  std::vector<Ref<GameObject>> children;
  for (auto& ch : go.children_) children.emplace_back(ch.get());
  for (auto& ch : children)
    if (ch && ch->activeSelf_) OnHierarchyDeactivated(*ch);
}

void Runtime::OnComponentAdded(Component& c) {
  GameObject& go = c.gameObject();
  // On an inactive object or in an unloaded scene nothing happens yet; Awake follows when
  // OnHierarchyActivated reaches the component.
  if (go.scene().isLoaded() && go.activeInHierarchy() && !go.IsDestroyPending()) Wake(c);
}

void Runtime::OnComponentEnabledChanged(Component& c) {
  GameObject& go = c.gameObject();
  if (c.enabled_) {
    if (go.scene().isLoaded() && go.activeInHierarchy() && !c.IsDestroyPending()) Wake(c);
  } else if (c.enabledCalled_) {
    // Disabling a single component leaves its routines running; deactivating its object or
    // destroying it stops them.
    c.enabledCalled_ = false;
    Unregister(c);
    Invoke(c, &Component::OnDisable, "OnDisable");
  }
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle Runtime::StartRoutine(Component& owner, Routine routine) {
  // Takes the frame out of the Routine; from here the state owns it. An empty Routine gives an
  // empty handle.
  auto h = routine.release();
  if (!h) return {};
  auto state = std::make_shared<RoutineState>();
  state->root = h;
  state->leaf = h;
  // A plain pointer is enough, since the state owns the frame that holds this promise.
  h.promise().state = state.get();
  if (!owner.gameObject().activeInHierarchy() || owner.IsDestroyPending()) {
    Debug::LogError("Routine couldn't be started because the game object '" + owner.gameObject().name() +
                    "' is inactive!");
    return {};  // the state (and the frame) die here
  }
  // Listed before the first Resume, so that StopRoutinesOf can find the routine if its opening
  // stretch deactivates the owner.
  routines_.push_back({state, &owner, Ref<Component>(owner)});
  // Runs the routine up to its first wait right away, inside the caller's StartRoutine call.
  Resume(state);
  return RoutineHandle(state);
}

void Runtime::Resume(const std::shared_ptr<RoutineState>& state) {
  state->wait = WaitKind::None;
  // While set, stop requests are only recorded and the list clean-ups keep the entry; destroying a
  // frame that is executing is undefined behaviour.
  state->running = true;
  state->leaf.resume();
  state->running = false;
  // The state holds an untyped handle; the promise type is needed to reach the stored exception.
  auto root = coro::coroutine_handle<Routine::promise_type>::from_address(state->root.address());
  if (root.done()) {
    state->done = true;
    // A child's exception is rethrown in its parent, so what arrives here is what no routine in
    // the chain caught.
    if (auto e = root.promise().exception) {
      root.promise().exception = nullptr;
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        Debug::LogException(ex);
      } catch (...) {
        Debug::LogError("unknown exception in a routine");
      }
    }
  }
  // A stop requested while the routine ran takes effect now that it is suspended again.
  if (state->stopRequested) state->done = true;
}

// Called through detail::Suspend when a routine reaches a wait. The leaf may be a nested child:
// its wait is recorded in the root's state, so the scheduler sees one wait per started routine.
void Runtime::Suspend(RoutineState& state, coro::coroutine_handle<> leaf, WaitKind kind, double resumeAt,
                      std::function<bool()> until) {
  state.leaf = leaf;
  state.wait = kind;
  state.resumeAt = resumeAt;
  state.until = std::move(until);
  state.suspendFrame = time_.frameCount;
}

void Runtime::RunRoutines(bool endOfFrame) {
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    // A copy, as the resumed routine may start others and so reallocate routines_.
    std::shared_ptr<RoutineState> state = routines_[i].state;
    if (state->done) continue;
    if (!routines_[i].ownerRef) {
      state->done = true;
      continue;
    }
    bool ready = false;
    if (endOfFrame) {
      // No suspendFrame test here, so a wait begun earlier in this frame ends in this frame.
      // Awaiting EndOfFrame again lasts until the next one, since the pass visits an entry once.
      ready = state->wait == WaitKind::EndOfFrame;
    } else if (state->suspendFrame < time_.frameCount) {
      switch (state->wait) {
        case WaitKind::NextFrame:
          ready = true;
          break;
        case WaitKind::Seconds:
          // Example: Seconds{0.5} awaited at time 10.0 sets resumeAt to 10.5; with frames of 0.2 s
          // it resumes at 10.6, the first frame at or past it.
          ready = time_.time >= state->resumeAt;
          break;
        case WaitKind::RealSeconds:
          ready = time_.realtimeSinceStartup >= state->resumeAt;
          break;
        case WaitKind::Until:
          try {
            // An empty predicate counts as true. One that throws a std::exception ends the
            // routine, as it would likely throw again each frame.
            ready = !state->until || state->until();
          } catch (const std::exception& e) {
            Debug::LogException(e);
            state->done = true;
          }
          break;
        default:
          break;
      }
    }
    if (ready && !state->done) Resume(state);
  }
}

// A handle whose routine is already freed does nothing. A stopped routine that is not running is
// only marked done here; Compact frees its frame.
void Runtime::StopRoutine(const RoutineHandle& handle) {
  if (auto s = handle.lock()) {
    if (s->running)
      s->stopRequested = true;
    else
      s->done = true;
  }
}

void Runtime::StopRoutinesOf(const Component& owner) {
  for (auto& e : routines_)
    if (e.owner == &owner) {
      if (e.state->running)
        e.state->stopRequested = true;
      else
        e.state->done = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Runtime::ScheduleDestroy(Object& object, float delaySeconds) {
  // A second request for an object already pending is ignored, so it does not get a second entry.
  if (object.IsDestroyPending()) return;
  if (auto* c = dynamic_cast<Component*>(&object); c && c->IsTransform()) {
    Debug::LogError("Destroying the Transform of '" + c->gameObject().name() +
                    "' is not permitted; destroy the GameObject instead.");
    return;
  }
  // Minus infinity is at or before any game time, so the entry is due at the next RunDestroys.
  double at = -std::numeric_limits<double>::infinity();
  if (delaySeconds > 0) {
    // Game time, so a pause holds it back. The object is not marked pending and stays fully active
    // until then: a delay of 2 at time 3.0 makes it due in the first frame whose time reaches 5.0.
    at = time_.time + delaySeconds;
  } else if (auto* go = dynamic_cast<GameObject*>(&object)) {
    MarkPendingTree(*go);
  } else if (auto* comp = dynamic_cast<Component*>(&object)) {
    comp->destroyPending_ = true;
  }
  // Stores the handle and not the address; RunDestroys tests its object pointer and skips an
  // object that went earlier.
  destroys_.push_back({object.handle(), at});
}

void Runtime::MarkPendingTree(GameObject& go) {
  std::vector<GameObject*> stack{&go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroyPending_ = true;
    for (auto& c : g->components_) c->destroyPending_ = true;
    for (auto& ch : g->children_) stack.push_back(ch.get());
  }
}

void Runtime::RunDestroys() {
  // Handlers of OnDestroy may schedule more; those wait for the next frame.
  std::vector<PendingDestroy> due;
  // Entries still to wait move to the front, due ones to the back, each group in scheduling order.
  // Example at time 5: entries for 7, 4 and 6 leave 7 and 6 in destroys_ and put 4 in due.
  auto keep = std::stable_partition(destroys_.begin(), destroys_.end(),
                                    [&](const PendingDestroy& d) { return d.at > time_.time; });
  due.assign(keep, destroys_.end());
  destroys_.erase(keep, destroys_.end());
  for (auto& d : due)
    if (d.handle->object) DestroyNow(*d.handle->object);
}

// Collects the components that had their Awake, since only these are owed an OnDestroy. The caller
// runs those after the whole subtree has had OnDisable.
void Runtime::DisableTree(GameObject& go, std::vector<Component*>& awoken) {
  for (auto& c : go.components_) {
    StopRoutinesOf(*c);
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      Unregister(*c);
      Invoke(*c, &Component::OnDisable, "OnDisable");
    }
    if (c->awoken_) awoken.push_back(c.get());
  }
  for (auto& ch : go.children_) DisableTree(*ch, awoken);
}

void Runtime::DestroyNow(Object& object) {
  if (Freeing().count(&object)) return;
  if (auto* c = dynamic_cast<Component*>(&object)) {
    if (c->IsTransform()) {
      Debug::LogError("Destroying the Transform of '" + c->gameObject().name() + "' is not permitted.");
      return;
    }
    GameObject& go = c->gameObject();
    if (Freeing().count(&go)) return;  // goes with its object
    // From here on a nested DestroyNow for this component returns at once, and destroyPending_
    // makes Wake refuse it, so OnDisable cannot bring it back.
    Freeing().insert(c);
    c->destroyPending_ = true;
    StopRoutinesOf(*c);
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      Unregister(*c);
      Invoke(*c, &Component::OnDisable, "OnDisable");
    }
    if (c->awoken_) Invoke(*c, &Component::OnDestroy, "OnDestroy");
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnComponentDestroyed(*c);
    Unregister(*c);
    // Taken out before the memory is released, or a later object at the same address would be
    // mistaken for one being destroyed.
    Freeing().erase(c);
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [&](const RoutineEntry& e) { return e.owner == c && !e.state->running; }),
                    routines_.end());
    auto& list = go.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    // Frees the component; c must not be used after this.
    if (it != list.end()) list.erase(it);
    return;
  }
  auto* go = dynamic_cast<GameObject*>(&object);
  if (!go) return;
  Freeing().insert(go);
  // Marks the subtree before any callback, so that handlers cannot wake parts of it again.
  MarkPendingTree(*go);
  std::vector<Component*> awoken;
  DisableTree(*go, awoken);
  // The objects are freed only after these calls, so a handler can still reach the other
  // components of the subtree.
  for (Component* c : awoken) Invoke(*c, &Component::OnDestroy, "OnDestroy");
  FreeObject(*go);
  Freeing().erase(go);
}

void Runtime::FreeObject(GameObject& go) {
  // Forget every component of the subtree before the memory goes.
  std::vector<GameObject*> stack{&go};
  std::unordered_set<const Component*> owners;
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    for (auto& c : g->components_) {
      for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnComponentDestroyed(*c);
      Unregister(*c);
      owners.insert(c.get());
    }
    for (auto& ch : g->children_) stack.push_back(ch.get());
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [&](const RoutineEntry& e) { return owners.count(e.owner) && !e.state->running; }),
                  routines_.end());
  // What is left belongs to routines now executing, for example one that destroyed its own object.
  // They keep their entry, and Resume marks them done when control returns.
  for (auto& e : routines_)
    if (owners.count(e.owner)) e.state->stopRequested = true;

  auto& list = go.parent_ ? go.parent_->children_ : go.scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &go; });
  if (it != list.end()) {
    // Moved out and the slot erased first, so the list is already consistent when the destructors
    // run.
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    owned.reset();
  }
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene& Runtime::CreateScene(const std::string& name, const std::string& path) {
  scenes_.push_back(std::make_unique<Scene>(name, path, NextSceneHandle()));
  Scene& s = *scenes_.back();
  // Applies when there is no active scene; a further scene is left as constructed until
  // MarkSceneLoaded makes it live.
  if (!active_) {
    active_ = &s;
    s.loaded_ = true;  // a scene made by code is live at once; the loader makes its own unloaded
  }
  return s;
}

void Runtime::MarkSceneLoaded(Scene& scene) {
  if (scene.loaded_) return;
  // Set before the walk, because OnHierarchyActivated does nothing in an unloaded scene. Roots
  // that handlers add meanwhile are not in the copy; their components wake through
  // OnComponentAdded.
  scene.loaded_ = true;
  std::vector<Ref<GameObject>> roots;
  for (auto& r : scene.roots_) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (r && r->activeSelf_) OnHierarchyActivated(*r);
}

void Runtime::UnloadScene(Scene& scene) {
  if (&scene == persistent_.get()) return;
  std::vector<Ref<GameObject>> roots;
  for (auto& r : scene.roots_) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (r) DestroyNow(*r);
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &scene; });
  if (it == scenes_.end()) return;
  // Keeps the scene alive to the end of the function, so the comparison with active_ uses a valid
  // object. The first loaded scene in creation order takes over, or none.
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(it);
  if (active_ == owned.get()) {
    active_ = nullptr;
    for (auto& s : scenes_)
      if (s->loaded_) {
        active_ = s.get();
        break;
      }
  }
}

std::vector<Scene*> Runtime::scenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

Scene* Runtime::FindScene(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

void Runtime::MoveToScene(GameObject& root, Scene& scene) {
  if (root.parent_) {
    Debug::LogWarning("only root objects can move to another scene: " + root.name());
    return;
  }
  Scene& from = *root.scene_;
  if (&from == &scene) return;
  auto it = std::find_if(from.roots_.begin(), from.roots_.end(), [&](auto& p) { return p.get() == &root; });
  if (it == from.roots_.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.roots_.erase(it);
  // The whole subtree must change scene_, since activation asks each object for its own scene.
  std::vector<GameObject*> stack{owned.get()};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->scene_ = &scene;
    for (auto& c : g->children_) stack.push_back(c.get());
  }
  scene.roots_.push_back(std::move(owned));
  // Awake and OnEnable run only when going from an unloaded scene to a loaded one. Between two
  // loaded scenes the move makes no callbacks.
  if (!from.loaded_ && scene.loaded_ && root.activeSelf_) OnHierarchyActivated(root);
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
  if (object.parent_) {
    Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects: " + object.name());
    return;
  }
  // UnloadScene refuses persistent_, so objects there last until Shutdown.
  MoveToScene(object, *persistent_);
}

// Leaves out scenes still loading, so broadcasts do not reach objects that are not live.
// Persistent roots come last.
std::vector<GameObject*> Runtime::AllRoots() const {
  std::vector<GameObject*> out;
  for (auto& s : scenes_)
    if (s->loaded_)
      for (auto& r : s->roots_) out.push_back(r.get());
  for (auto& r : persistent_->roots_) out.push_back(r.get());
  return out;
}

// ---------------------------------------------------------------------------------------------
// Application lifecycle

void Runtime::RequestQuit(int exitCode) {
  // The first request decides: RequestQuit(2) followed by RequestQuit(0) exits with 2.
  if (!quitRequested_) exitCode_ = exitCode;
  quitRequested_ = true;
}

namespace {
void Broadcast(const std::vector<GameObject*>& roots, const std::function<void(Component&)>& fn) {
  // Targets are gathered before the first call, so handlers may change the hierarchy; a component
  // destroyed meanwhile is skipped.
  std::vector<Ref<Component>> targets;
  // Pushed in reverse because the stack pops from the back. Roots A (with child B) and C are
  // visited as A, B, C; an inactive object hides its whole subtree.
  std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (!g->activeSelf() || g->IsDestroyPending()) continue;
    for (auto& c : g->components())
      if (!c->IsTransform() && c->enabled()) targets.emplace_back(c.get());
    for (auto it = g->children().rbegin(); it != g->children().rend(); ++it) stack.push_back(it->get());
  }
  for (auto& t : targets)
    if (t) {
      try {
        fn(*t);
      } catch (const std::exception& e) {
        Debug::LogException(e);
      }
    }
}
}  // namespace

void Runtime::RefreshRealTime() {
  // Headless runs count fixed steps (deterministic); windowed runs read the clock, also between
  // frames, so that pause and focus handlers see the time that really passed.
  if (config_.fixedFrameStep > 0)
    time_.realtimeSinceStartup = realClock_;
  else
    time_.realtimeSinceStartup = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void Runtime::SetPaused(bool paused) {
  RefreshRealTime();
  // Set before the broadcast, so handlers see the new value. They are called even when the value
  // did not change.
  paused_ = paused;
  Broadcast(AllRoots(), [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Runtime::SetFocused(bool focused) {
  RefreshRealTime();
  focused_ = focused;
  Broadcast(AllRoots(), [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Runtime::Shutdown() {
  if (shutDown_) return;
  // Set first, so a nested call or the later one from the destructor returns, and Frame does no
  // more work.
  shutDown_ = true;
  // A repeat count still held back belongs in the log before the quit's own lines.
  Debug::FlushRepeats();
  Broadcast(AllRoots(), [](Component& c) { c.OnApplicationQuit(); });
  quitting_ = true;
  // Systems hear of the quit while the scene objects still exist.
  ForEachSystem(&System::OnQuit);
  while (!scenes_.empty()) UnloadScene(*scenes_.back());
  while (!staging_->roots_.empty()) DestroyNow(*staging_->roots_.back());
  // Persistent objects go after the scenes, so OnDestroy handlers there can still use them; they
  // are destroyed last root first.
  std::vector<Ref<GameObject>> roots;
  for (auto& r : persistent_->roots_) roots.emplace_back(r.get());
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (*it) DestroyNow(**it);
  routines_.clear();
  destroys_.clear();
}

}  // namespace engine
