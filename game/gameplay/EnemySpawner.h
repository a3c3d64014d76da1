// EnemySpawner: makes the level's enemies from one template at random points of its spawn areas
// and decides when the level is won. Play starts (Game_Playing); enableDelay seconds later it
// switches on and runs its schedule: wait spawnSetting.delay, then `count` times wait `interval`
// and spawn one enemy. While on, every fourth frame (by the frame count since start-up) it re-aims
// every active enemy and asks each, in order, whether it is cut off; at the first one that still
// has a complete path it stops asking. When all of them are cut off (and there was at least one)
// it switches itself off for good and calls GameHandler::Win. A level without an enemy is never won.
// Once the level is over (Game_Win, Game_Lose), however it ended, the spawner stops for good: no
// more spawns, no more checks (the rescue lifts the protagonists off the mesh, which would read as
// every enemy being cut off).
//
// Enemies live in the pool "Enemy", made (or taken over, with this spawner's creation function)
// when the spawner is created and emptied when it is destroyed. Spawned enemies are children of
// the spawner's object and stand at its height.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "game/pools/Pool.h"

class Enemy;
class IEvent;

class EnemySpawner : public engine::Component {
 public:
  using EnemyPool = Utility::Pool<Enemy>;
  static constexpr const char* kPoolName = "Enemy";
  // Checks run on frames whose number is a multiple of this.
  static constexpr int kCheckEveryFrames = 4;

  struct SpawnArea {
    engine::Vector3 position;  // centre, world; its height is not used
    float range = 0.0f;        // radius
    float tolerance = 0.0f;    // scatter around the rim
    bool inside = false;       // anywhere within range, else on the rim
    void Describe(engine::FieldVisitor& v);
  };
  struct SpawnSetting {
    float delay = 0.0f;     // before the first cycle, game seconds
    float interval = 0.0f;  // before each spawn, game seconds
    int count = 0;
    void Describe(engine::FieldVisitor& v);
  };

  // The enemy template: a prefab whose root carries the Enemy.
  engine::PrefabRef source;
  std::vector<SpawnArea> areas;
  SpawnSetting spawnSetting;
  float enableDelay = 3.0f;
  std::string spawnSound;  // each chaser that comes out
  bool spawning = false;
  std::shared_ptr<EnemyPool> pool;

  // Starts the spawn routine, unless there are no areas, no template, or it already runs.
  void SpawnNext();
  // Game_Playing: switches on and spawns enableDelay seconds later.
  bool OnGameStart(IEvent& e);
  // Game_Win, Game_Lose: switches off, stops the schedule and the pending start.
  bool OnGameOver(IEvent& e);
  // A point of `area` as the schedule picks it (random angle, and distance when inside), at the
  // spawner's height.
  engine::Vector3 SpawnPoint(const SpawnArea& area) const;

  // Puts an enemy placed by hand into the active list of the pool "Enemy"; false when there is no
  // such pool or the enemy is already in it.
  static bool JoinPool(Enemy& enemy);

  void Describe(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine Spawn();
  Enemy* CreateEnemy();
};
