/*
 * Checks how the three singleton bases create, find, keep and give up their one instance. The
 * plain kind is built on first use, also when threads race or a constructor throws. The component
 * kinds live on game objects: an instance is found in the scene or created, survives a scene
 * unload, and is not created again after a destruction or a quit. Instances and counters are
 * process-wide, so the tests reset them or rely on the fixture before counting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/singletons/AppObjectSingleton.h"
#include "game/singletons/MonoSingleton.h"
#include "game/singletons/Singleton.h"
#include "tests/support/game/GameWorld.h"

// Named (not anonymous) so that the full type name reads as a game class would.
namespace game_ns {
class Manager : public Tov::MonoSingleton<Manager> {};
class Hanging : public Tov::AppObjectSingleton<Hanging> {};
}  // namespace game_ns

namespace {

using test_support::GameWorld;

// --- plain singletons -------------------------------------------------------------------------

std::atomic<int> g_plainConstructed{0};
// Counts its constructions. The counter is atomic because a broken singleton would construct from
// several threads at once.
class Plain : public Tov::Singleton<Plain> {
 public:
  Plain() { ++g_plainConstructed; }
};

int g_flakyAttempts = 0;
class Flaky : public Tov::Singleton<Flaky> {
 public:
  // Throws on the first attempt only, so a later attempt shows whether the singleton recovers.
  Flaky() {
    if (++g_flakyAttempts == 1) throw std::runtime_error("first construction fails");
  }
};

TEST(Singleton, ConcurrentFirstUseCreatesOneInstance) {
  Plain::ResetForTests();
  g_plainConstructed = 0;
  std::vector<std::thread> threads;
  // Sized before the threads start, so each one writes its own slot without a lock and nothing is
  // reallocated under them. The slots are read only after every join.
  std::vector<Plain*> seen(8);
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &Plain::Instance(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(g_plainConstructed, 1);
  for (Plain* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(Singleton, FailedConstructionPropagatesAndNextUseRetries) {
  Flaky::ResetForTests();
  g_flakyAttempts = 0;
  // The exception reaches the caller and no instance is kept. The next use constructs again, which
  // makes two attempts; the third use returns the stored object without another.
  EXPECT_THROW(Flaky::Instance(), std::runtime_error);
  Flaky& made = Flaky::Instance();
  EXPECT_EQ(&made, &Flaky::Instance());
  EXPECT_EQ(g_flakyAttempts, 2);
}

// --- component singletons ---------------------------------------------------------------------

using game_ns::Hanging;
using game_ns::Manager;

class MonoSingletonTest : public GameWorld {};

TEST_F(MonoSingletonTest, FirstUseCreatesAPersistentTopLevelObjectNamedAfterTheClass) {
  Manager& m = Manager::Instance();
  // The object's name leaves out the namespace, whereas Hanging further down is named with its
  // full type name.
  EXPECT_EQ(m.gameObject().name(), "Manager");
  EXPECT_EQ(m.gameObject().parent(), nullptr);
  EXPECT_TRUE(m.gameObject().scene().isPersistent());
  EXPECT_EQ(&Manager::Instance(), &m);
  EXPECT_EQ(&Manager::CreateInstance(), &m);
  // Unloading the scene and running a frame would take an object of that scene with it; the
  // persistent one stays.
  rt.UnloadScene(*scene);
  rt.Frame();
  EXPECT_EQ(&Manager::Instance(), &m);
  EXPECT_FALSE(Manager::IsShuttingDown());
}

// Instance adopts the placed component instead of creating a second, and moves its object to the
// persistent scene.
TEST_F(MonoSingletonTest, AComponentAlreadyInTheSceneIsFoundAndMadePersistent) {
  auto& go = engine::GameObject::Create("Placed");
  Manager& placed = go.AddComponent<Manager>();
  EXPECT_EQ(&Manager::Instance(), &placed);
  EXPECT_TRUE(go.scene().isPersistent());
}

// Destroying any Manager sets the shutting-down state, even a duplicate that was never the stored
// instance. What remains depends on which one went: the stored instance is still returned if it
// lives, otherwise Instance throws.
TEST_F(MonoSingletonTest, DuplicatesFirstIsReturnedAndDestroyingEitherStopsCreation) {
  for (bool destroyFirst : {true, false}) {
    SCOPED_TRACE(destroyFirst ? "destroy the first" : "destroy the second");
    // Clears the shutting-down state left by the first pass, without which the second could not
    // start afresh.
    Manager::ResetForTests();
    Manager& first = engine::GameObject::Create("First").AddComponent<Manager>();
    Manager& second = engine::GameObject::Create("Second").AddComponent<Manager>();
    EXPECT_EQ(&Manager::Instance(), &first);
    // The reference turns false once its object is destroyed, so it can be tested without touching
    // a dead component.
    engine::Ref<Manager> survivor(destroyFirst ? &second : &first);
    engine::Object::DestroyImmediate(destroyFirst ? &first.gameObject() : &second.gameObject());
    EXPECT_TRUE(Manager::IsShuttingDown());
    EXPECT_TRUE(survivor);  // the other one lives on
    if (destroyFirst) {
      // The stored instance is gone and nothing replaces it, not even the live duplicate.
      EXPECT_EQ(Manager::TryInstance(), nullptr);
      EXPECT_THROW(Manager::Instance(), std::logic_error);
    } else {
      EXPECT_EQ(Manager::TryInstance(), survivor.get());
    }
    // Removes the survivor, or the next pass would begin with an extra Manager in the scene.
    if (survivor) engine::Object::DestroyImmediate(&survivor->gameObject());
  }
}

TEST_F(MonoSingletonTest, QuitForgetsTheInstanceAndCreatesNoMore) {
  Manager::Instance();
  rt.Shutdown();
  EXPECT_TRUE(Manager::IsShuttingDown());
  // TryInstance returns null here, while Instance would throw in the shutting-down state.
  EXPECT_EQ(Manager::TryInstance(), nullptr);
}

TEST_F(MonoSingletonTest, AppObjectSingletonHangsUnderTheApplicationObject) {
  auto& app = engine::GameObject::Create("_AppObject");
  Hanging& h = Hanging::Instance();
  EXPECT_EQ(h.gameObject().parent(), &app);
  EXPECT_EQ(h.gameObject().name(), "game_ns::Hanging");
  EXPECT_EQ(&Hanging::Instance(), &h);

  // Another one made later removes its own object at the end of the frame.
  auto& extra = engine::GameObject::Create("Extra");
  // The duplicate is not refused at once: its whole object goes during the next frame, and the
  // first instance stays the stored one.
  extra.AddComponent<Hanging>();
  // Taken before the frame, because the plain reference extra must not be used once the object is
  // gone.
  engine::Ref<engine::GameObject> extraRef(extra);
  rt.Frame();
  EXPECT_FALSE(extraRef);
  EXPECT_EQ(&Hanging::Instance(), &h);
}

TEST_F(MonoSingletonTest, AppObjectSingletonWithoutApplicationObjectStaysAtTopLevel) {
  Hanging& h = Hanging::Instance();
  EXPECT_EQ(h.gameObject().parent(), nullptr);
}

}  // namespace
