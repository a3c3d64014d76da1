// Enemies and their spawner: the schedule after play starts, where spawns land, the check that wins
// the level once every active enemy is cut off (and never without one), and the slow-down while a
// block is held.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/navigation/NavMeshAgent.h"
#include "game/gameplay/DragObject.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/EnemySpawner.h"
#include "game/gameplay/Protagonist.h"
#include "game/pools/PoolManager.h"
#include "tests/gameplay_actors/ActorsFixture.h"

using namespace actors_test;
using engine::Vector3;

namespace {

// Deep in the west, so that a chasing enemy is far from the gap when it is closed.
constexpr Vector3 kFarWest{-8, 0, -8};

class EnemySpawnerTest : public ActorsTest {
 protected:
  EnemySpawner& Spawner(std::vector<EnemySpawner::SpawnArea> areas, EnemySpawner::SpawnSetting setting,
                        float enableDelay = 3.0f) {
    engine::GameObject& go = engine::GameObject::Create("Spawner");
    auto& s = go.AddComponent<EnemySpawner>();
    s.source = engine::PrefabRef{"Enemy"};
    s.areas = std::move(areas);
    s.spawnSetting = setting;
    s.enableDelay = enableDelay;
    return s;
  }
  static EnemySpawner::SpawnArea Area(Vector3 at, float range, bool inside = true, float tolerance = 0) {
    EnemySpawner::SpawnArea a;
    a.position = at;
    a.range = range;
    a.inside = inside;
    a.tolerance = tolerance;
    return a;
  }
  // The level, a destination by the east protagonist, the finger.
  void Level(Vector3 hero = kEast) {
    BuildLevel();
    MakeDestination(hero);
    MakeFinger();
    PrefabWith<Protagonist>("Protagonist", hero);
  }
  int Active(const EnemySpawner& s) { return s.pool ? s.pool->ActiveCount() : -1; }
  // Seconds of game time from now until the pool holds `count` active enemies; -1 if not within `limit`.
  float TimeUntilActive(const EnemySpawner& s, int count, float limit) {
    const double start = engine::Time::timeAsDouble();
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      if (Active(s) >= count) return static_cast<float>(engine::Time::timeAsDouble() - start);
      Frames(1);
    }
    return -1;
  }
};

TEST_F(EnemySpawnerTest, SpawningStartsAfterTheStartDelayThenFollowsTheSchedule) {
  struct Case {
    float enableDelay, delay, interval;
    int count;
  };
  for (const Case& c : {Case{3, 0, 0, 1}, Case{1, 0.5f, 0.5f, 3}, Case{0.5f, 1, 0, 3}}) {
    TearDown();
    SetUp();
    Level(kWest);
    EnemySpawner& s = Spawner({Area({-5, 0, -5}, 1)}, {c.delay, c.interval, c.count}, c.enableDelay);
    Frames(1);
    EXPECT_FALSE(s.enabled()) << "idle until play";
    RunSeconds(2);
    EXPECT_EQ(Active(s), 0) << "nothing before play";
    ChangeState(EGameState::GamePlaying);
    const float first = c.enableDelay + c.delay + c.interval;
    const float t1 = TimeUntilActive(s, 1, 10);
    EXPECT_GE(t1, first - 1e-3f) << c.enableDelay;
    EXPECT_LE(t1, first + 3.0f / 60) << c.enableDelay;
    EXPECT_TRUE(s.enabled());
    if (c.interval > 0) {
      const float t2 = TimeUntilActive(s, 2, 10);
      EXPECT_NEAR(t2, c.interval, 2.0f / 60);
    } else {
      EXPECT_EQ(Active(s), c.count) << "an interval of 0 spawns them all in one frame";
    }
    EXPECT_EQ(TimeUntilActive(s, c.count + 1, 2), -1) << "count reached";
    EXPECT_FALSE(s.spawning);
    EXPECT_EQ(State(), EGameState::GamePlaying) << "everyone can reach the protagonist";
    for (const auto& e : s.pool->ActiveList()) {
      ASSERT_TRUE(e);
      EXPECT_EQ(e->transform().parent(), &s.transform()) << "spawned as children of the spawner";
      EXPECT_TRUE(e->gameObject().activeInHierarchy());
    }
  }
}

TEST_F(EnemySpawnerTest, SpawnPointsLieOnTheRimOrInsideAtTheSpawnersHeight) {
  EnemySpawner& s = Spawner({}, {});
  s.transform().set_position({0, 0.25f, 0});
  const Vector3 centre{3, 7, -2};  // its height is not used
  for (int i = 0; i < 200; ++i) {
    const Vector3 rim = s.SpawnPoint(Area(centre, 4, false, 0));
    const float dx = rim.x - centre.x, dz = rim.z - centre.z;
    EXPECT_NEAR(std::hypot(dx, dz), 4, 1e-4f);
    float degrees = std::atan2(dx, dz) * 180.0f / 3.14159265f;
    EXPECT_NEAR(degrees, std::round(degrees), 1e-3f) << "whole degrees";
    EXPECT_EQ(rim.y, 0.25f);
    const Vector3 inside = s.SpawnPoint(Area(centre, 4, true));
    EXPECT_LE(std::hypot(inside.x - centre.x, inside.z - centre.z), 4 + 1e-4f);
    EXPECT_EQ(inside.y, 0.25f);
    const Vector3 scattered = s.SpawnPoint(Area(centre, 4, false, 0.5f));
    const float r = std::hypot(scattered.x - centre.x, scattered.z - centre.z);
    EXPECT_GE(r, 3.5f - 1e-4f);
    EXPECT_LE(r, 4.5f + 1e-4f);
  }
}

TEST_F(EnemySpawnerTest, TheLevelIsWonOnceEveryActiveEnemyIsCutOff) {
  Level();
  EnemySpawner& s = Spawner({Area(kFarWest, 0.5f)}, {0, 0, 2}, 0.5f);
  Frames(1);
  ChangeState(EGameState::GamePlaying);
  ASSERT_GE(TimeUntilActive(s, 2, 2), 0);
  RunSeconds(0.5f);
  EXPECT_TRUE(s.enabled()) << "the gap is open";
  EXPECT_EQ(State(), EGameState::GamePlaying);
  // The first one can get through; the second is not asked.
  EXPECT_EQ(s.pool->ActiveList()[0]->path.status(), engine::NavMeshPathStatus::PathComplete);

  int* won = CountEvents(EEventType::Game_Win);
  CloseGap();
  Frames(5);  // carving happens in this frame's LateUpdate; the next check sees the hole
  EXPECT_FALSE(s.enabled()) << "off for good";
  EXPECT_FALSE(GameHandler::Finger->enabled());
  for (const auto& e : s.pool->ActiveList()) EXPECT_NE(e->path.status(), engine::NavMeshPathStatus::PathComplete);
  RunSeconds(1.1f);
  EXPECT_EQ(State(), EGameState::GameWin);
  RunSeconds(1);
  EXPECT_EQ(*won, 1);
}

TEST_F(EnemySpawnerTest, ALevelEndedByAnythingElseStopsTheSpawnerForGood) {
  // Ended before the start delay is over, and while enemies are out: either way nothing more is
  // spawned and nothing more is decided, also once every enemy is cut off.
  for (const bool beforeTheDelay : {true, false}) {
    SCOPED_TRACE(beforeTheDelay ? "before the start delay" : "with enemies out");
    TearDown();
    SetUp();
    Level();
    EnemySpawner& s = Spawner({Area(kFarWest, 0.5f)}, {0, 1, 3}, 0.5f);
    Frames(1);
    ChangeState(EGameState::GamePlaying);
    if (!beforeTheDelay) {
      ASSERT_GE(TimeUntilActive(s, 1, 3), 0);
    }
    const int out = Active(s);
    int* won = CountEvents(EEventType::Game_Win);
    ChangeState(EGameState::GameLose);  // the playing screen's lose button
    CloseGap();
    RunSeconds(4);
    EXPECT_FALSE(s.enabled());
    EXPECT_FALSE(s.spawning);
    EXPECT_EQ(Active(s), out);
    EXPECT_EQ(*won, 0);
    EXPECT_EQ(State(), EGameState::GameLose);
  }
}

TEST_F(EnemySpawnerTest, WithoutAnActiveEnemyTheLevelIsNeverWon) {
  // Gap closed from the start: every enemy would be cut off at once.
  Level();
  CloseGap();
  EnemySpawner& s = Spawner({Area(kFarWest, 0.5f)}, {0, 2, 5}, 0.5f);
  Frames(1);
  ChangeState(EGameState::GamePlaying);
  RunSeconds(2.4f);  // the first spawn is due at 2.5 s
  EXPECT_EQ(Active(s), 0);
  EXPECT_TRUE(s.enabled()) << "checked for 1.9 s with no enemy";
  // The first enemy wins the level at the next check, before the four others are spawned.
  ASSERT_GE(TimeUntilActive(s, 1, 1), 0);
  Frames(4);
  EXPECT_FALSE(s.enabled());
  RunSeconds(1.1f);
  EXPECT_EQ(State(), EGameState::GameWin);
  EXPECT_EQ(Active(s), 1);

  // A level whose spawner has nothing to spawn.
  TearDown();
  SetUp();
  Level();
  CloseGap();
  EnemySpawner& empty = Spawner({Area(kFarWest, 0.5f)}, {0, 0, 0}, 0.1f);
  Frames(1);
  ChangeState(EGameState::GamePlaying);
  RunSeconds(3);
  EXPECT_TRUE(empty.enabled());
  EXPECT_EQ(State(), EGameState::GamePlaying);
}

TEST_F(EnemySpawnerTest, TheCheckStopsAtTheFirstEnemyThatCanStillReachItsTarget) {
  Level();
  CloseGap();
  EnemySpawner& s = Spawner({}, {}, 0.1f);
  Frames(1);
  // Placed by hand, they join the pool themselves, in this order.
  Enemy& near = PrefabWith<Enemy>("Enemy", {8, 0, -8});
  Frames(1);
  Enemy& cutOff = PrefabWith<Enemy>("Enemy", kFarWest);
  Frames(1);
  ASSERT_EQ(Active(s), 2);
  EXPECT_EQ(s.pool->ActiveList()[0].get(), &near);
  ChangeState(EGameState::GamePlaying);
  RunSeconds(1);
  EXPECT_TRUE(s.enabled());
  EXPECT_EQ(near.path.status(), engine::NavMeshPathStatus::PathComplete);
  EXPECT_TRUE(cutOff.path.corners().empty()) << "never asked";
  EXPECT_EQ(cutOff.path.status(), engine::NavMeshPathStatus::PathInvalid);
  EXPECT_EQ(cutOff.agent->destination(), GameHandler::Protagonists()[0]->transform().position()) << "but re-aimed";
  EXPECT_EQ(State(), EGameState::GamePlaying);
}

TEST_F(EnemySpawnerTest, EnemiesSlowDownWhileABlockIsHeldUntilSomeBlockLands) {
  Level();
  Enemy& a = PrefabWith<Enemy>("Enemy", kFarWest);
  Enemy& b = PrefabWith<Enemy>("Enemy", {-8, 0, 8});
  b.speedOnDragObject = 0.5f;
  Frames(1);
  ASSERT_EQ(a.defalutSpeed, 3.0f) << "the template's agent speed";
  DragObject::OnDown.Invoke();
  EXPECT_EQ(a.agent->speed(), 1.0f);
  EXPECT_EQ(b.agent->speed(), 0.5f);
  RunSeconds(1);  // dropped where it cannot land: no OnUp, still slow
  EXPECT_EQ(a.agent->speed(), 1.0f);
  DragObject::OnUp.Invoke();
  EXPECT_EQ(a.agent->speed(), 3.0f);
  EXPECT_EQ(b.agent->speed(), 3.0f);

  const size_t handlers = DragObject::OnDown.Count();
  engine::Object::Destroy(&a.gameObject());
  Frames(1);
  EXPECT_EQ(DragObject::OnDown.Count(), handlers - 1);
  EXPECT_EQ(DragObject::OnUp.Count(), handlers - 1);
  DragObject::OnDown.Invoke();
  EXPECT_EQ(b.agent->speed(), 0.5f);
}

TEST_F(EnemySpawnerTest, EachLevelsSpawnerTakesThePoolOverAndEmptiesItWhenDestroyed) {
  Level(kWest);
  EnemySpawner& first = Spawner({Area({-5, 0, -5}, 1)}, {0, 0, 2}, 0.1f);
  Frames(1);
  ChangeState(EGameState::GamePlaying);
  ASSERT_GE(TimeUntilActive(first, 2, 1), 0);
  std::shared_ptr<EnemySpawner::EnemyPool> pool = first.pool;
  engine::Object::Destroy(&first.gameObject());
  Frames(1);
  EXPECT_EQ(pool->AllCount(), 0);

  EnemySpawner& second = Spawner({Area({-5, 0, -5}, 1)}, {0, 0, 1}, 0.1f);
  Frames(1);
  EXPECT_EQ(second.pool, pool) << "the same pool, with the new spawner's creation function";
  ChangeState(EGameState::GamePlaying);
  ASSERT_GE(TimeUntilActive(second, 1, 1), 0);
  EXPECT_EQ(pool->ActiveList()[0]->transform().parent(), &second.transform());
}

}  // namespace
