/*
 * Pins down how a pool moves objects between an active and a sleeping list, and how a registry
 * finds pools by name and element type. Get takes the front sleeper or calls the creation
 * function, Recycle moves an active object to the end of the sleeping list, and Clear drops an
 * object from whichever list holds it. The list tests use the fixture's pool of named strings,
 * while the registry tests go through PoolManager. Those share the name "Enemy", so the registry
 * must be empty when each test starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/pools/PoolManager.h"
#include "tests/support/game/GameWorld.h"

namespace {

using test_support::GameWorld;
using Utility::Pool;
using Utility::PoolManager;

// Plain objects with a name, so that orders read well in the expectations.
using Item = std::shared_ptr<std::string>;

class PoolTest : public GameWorld {
 protected:
  // The creation function writes created, which is declared after pool and so initialised later.
  // It may run only once the fixture is built, as it does through Get. Names count up: new1, new2
  // and so on.
  Pool<Item> pool{"Items", [this] { return std::make_shared<std::string>("new" + std::to_string(++created)); }};
  int created = 0;

  static std::vector<std::string> Names(const std::vector<Item>& list) {
    std::vector<std::string> out;
    for (const auto& i : list) out.push_back(*i);
    return out;
  }
};

TEST_F(PoolTest, GetReusesGivenBackObjectsOldestFirstAndCreatesOnlyWhenNoneSleeps) {
  Item a = pool.Get();
  EXPECT_EQ(created, 1);
  ASSERT_TRUE(pool.Recycle(a));
  EXPECT_EQ(pool.Get(), a);
  EXPECT_EQ(created, 1);

  // a is active again and nothing sleeps, so both calls create and created goes from 1 to 3.
  // Giving back b before c makes b the first to come out again.
  Item b = pool.Get(), c = pool.Get();
  pool.Recycle(b);
  pool.Recycle(c);
  EXPECT_EQ(pool.Get(), b);
  EXPECT_EQ(pool.Get(), c);
  EXPECT_EQ(created, 3);
  EXPECT_EQ(pool.ActiveCount(), 3);
  EXPECT_EQ(pool.SleepCount(), 0);
  EXPECT_EQ(pool.AllCount(), 3);
}

TEST_F(PoolTest, AddChecksOnlyTheListItAddsTo) {
  Item x = std::make_shared<std::string>("x");
  struct Case {
    Item obj;
    bool active;
    bool added;
  };
  // x enters the active list, is refused there as a duplicate, then is accepted by the sleeping
  // list although it is still active. Null is refused by both.
  for (const Case& c : {Case{x, true, true}, Case{x, true, false}, Case{x, false, true}, Case{x, false, false},
                        Case{nullptr, false, false}, Case{nullptr, true, false}}) {
    EXPECT_EQ(pool.Add(c.obj, c.active), c.added) << (c.obj ? *c.obj : "none") << " active " << c.active;
  }
  EXPECT_EQ(pool.ActiveCount(), 1);
  EXPECT_EQ(pool.SleepCount(), 1);
}

TEST_F(PoolTest, CallbacksRunPerCallFirstThenThePoolsOwnAndNotWhenNothingHappens) {
  std::vector<std::string> calls;
  pool.OnGet = [&] { calls.push_back("OnGet"); };
  pool.OnRecycle = [&] { calls.push_back("OnRecycle"); };
  pool.OnClear = [&] { calls.push_back("OnClear"); };
  // what is captured by value because it is a parameter that ends when note returns; calls
  // outlives the callbacks and is shared by reference.
  auto note = [&](const char* what) { return [&calls, what](const Item& i) { calls.push_back(what + *i); }; };

  Item a = pool.Get(note("get "));
  pool.Recycle(a, note("recycle "));
  EXPECT_FALSE(pool.Recycle(a, note("recycle again ")));  // sleeping: not active
  // An object in neither list triggers neither the per-call callback nor OnClear. a is asleep at
  // this point, and Clear still finds it.
  pool.Clear(std::make_shared<std::string>("stranger"), note("clear "));
  pool.Clear(a, note("clear "));
  EXPECT_EQ(calls,
            (std::vector<std::string>{"get new1", "OnGet", "recycle new1", "OnRecycle", "clear new1", "OnClear"}));
  EXPECT_EQ(pool.AllCount(), 0);
}

TEST_F(PoolTest, GroupOperationsWalkFromTheLastObjectToTheFirst) {
  Item a = pool.Get(), b = pool.Get(), c = pool.Get();
  // The active list is new1, new2, new3. Walking it backwards puts new3 to sleep first, which
  // makes it the next one Get hands out.
  pool.RecycleAll();
  EXPECT_EQ(Names(pool.SleepList()), (std::vector<std::string>{"new3", "new2", "new1"}));

  pool.Get();  // new3 is active again
  std::vector<std::string> cleared;
  pool.ClearAll([&](const Item& i) { cleared.push_back(*i); });
  EXPECT_EQ(cleared, (std::vector<std::string>{"new1", "new2", "new3"}));  // sleeping last-first, then active
  EXPECT_EQ(pool.AllCount(), 0);
}

TEST_F(PoolTest, AGroupOperationSurvivesCallbacksThatTakeObjectsOut) {
  std::vector<Item> items;
  for (int i = 0; i < 4; ++i) items.push_back(pool.Get());
  // Each give-back also forgets the object in front of it, which the walk has not reached yet.
  pool.RecycleAll([&](const Item& i) {
    // Recycling new4 clears new3, so the walk must go on to new2, whose callback clears new1. k
    // starts at 1 because items[0] has nothing before it.
    for (size_t k = 1; k < items.size(); ++k)
      if (items[k] == i) pool.Clear(items[k - 1]);
  });
  EXPECT_EQ(Names(pool.SleepList()), (std::vector<std::string>{"new4", "new2"}));
  EXPECT_EQ(pool.ActiveCount(), 0);
}

class Enemy : public engine::Component {};

TEST_F(PoolTest, SceneObjectsAreHeldWeaklyAndDestroyedSleepersAreNotHandedOut) {
  Pool<Enemy> enemies("Enemy", [] { return &engine::GameObject::Create("Enemy").AddComponent<Enemy>(); });
  engine::Ref<Enemy> first = enemies.Get(), second = enemies.Get();
  enemies.RecycleAll();  // sleeping: second, first
  // The component dies with its game object, but its entry stays at the front of the sleeping list
  // and now counts as none.
  engine::Object::DestroyImmediate(&second->gameObject());
  EXPECT_TRUE(Pool<Enemy>::IsNone(enemies.SleepList().front()));

  EXPECT_EQ(enemies.Get(), first);  // the destroyed one is forgotten on the way
  EXPECT_EQ(enemies.SleepCount(), 0);
  EXPECT_FALSE(enemies.Add(engine::Ref<Enemy>(), true));
}

TEST_F(PoolTest, CreatePoolTakesOverAnExistingPoolWithTheNewCreationFunction) {
  auto first = PoolManager::CreatePool<Item>("Enemy", [] { return std::make_shared<std::string>("level 1"); });
  Item kept = first->Get();
  first->Recycle(kept);
  // The name is taken, so the same pool comes back and only its creation function changes. The
  // sleeper is handed out first; the next Get finds none and runs the new function.
  auto again = PoolManager::CreatePool<Item>("Enemy", [] { return std::make_shared<std::string>("level 2"); });
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->Get(), kept);  // lists kept
  EXPECT_EQ(*again->Get(), "level 2");
  EXPECT_EQ(PoolManager::GetPool<Item>("Enemy"), first);
}

TEST_F(PoolTest, LookupsOfMissingPools) {
  // found starts out non-null so that the check below proves a failed lookup resets it. No
  // creation function is needed, as Get is not called on this pool.
  std::shared_ptr<Pool<Item>> found = PoolManager::CreatePool<Item>("Other", nullptr);
  EXPECT_FALSE(PoolManager::TryGetPool<Item>("Enemy", found));
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(PoolManager::RemovePool<Item>("Enemy"));
  try {
    PoolManager::GetPool<Item>("Enemy");
    FAIL() << "no exception";
  } catch (const Utility::PoolNotFoundException& e) {
    EXPECT_STREQ(e.what(), "The object pool cannot be found！Enemy");
    EXPECT_EQ(e.poolName(), "Enemy");
  }
}

TEST_F(PoolTest, EveryLookupWithTheWrongElementTypeRaisesATypeMismatch) {
  PoolManager::CreatePool<double>("Enemy", nullptr);
  std::shared_ptr<Pool<int>> asInt;
  const std::vector<std::function<void()>> lookups = {
      [&] { PoolManager::TryGetPool<int>("Enemy", asInt); },
      [] { PoolManager::GetPool<int>("Enemy"); },
      [] { PoolManager::CreatePool<int>("Enemy", [] { return 0; }); },
      [] { PoolManager::RemovePool<int>("Enemy"); },
  };
  for (size_t i = 0; i < lookups.size(); ++i) {
    try {
      lookups[i]();
      // ADD_FAILURE records the miss without leaving the test, so the remaining lookups still run.
      ADD_FAILURE() << "lookup " << i << " did not throw";
    } catch (const Utility::PoolTypeMismatchException& e) {
      EXPECT_STREQ(e.what(), "The object pool Enemy is a Utility::Pool<double>, not a Utility::Pool<int>") << i;
    }
  }
  EXPECT_NE(PoolManager::GetPool<double>("Enemy"), nullptr);  // still registered, untouched
}

TEST_F(PoolTest, RemovePoolForgetsItsObjectsAndUnregistersIt) {
  // This local pool hides the fixture's member of the same name. Holding the shared pointer keeps
  // the pool alive after it is unregistered.
  auto pool = PoolManager::CreatePool<Item>("Enemy", [] { return std::make_shared<std::string>("e"); });
  pool->Get();
  // The first object is still active, so this Get creates a second one, which then goes to sleep.
  // RemovePool has one object in each list to clear, hence two OnClear calls.
  pool->Recycle(pool->Get());
  int cleared = 0;
  pool->OnClear = [&] { ++cleared; };
  EXPECT_TRUE(PoolManager::RemovePool<Item>("Enemy"));
  EXPECT_EQ(cleared, 2);
  EXPECT_EQ(pool->AllCount(), 0);  // a kept pool stays usable, just unregistered
  std::shared_ptr<Pool<Item>> found;
  EXPECT_FALSE(PoolManager::TryGetPool<Item>("Enemy", found));
  EXPECT_TRUE(PoolManager::Pools().empty());
}

}  // namespace
