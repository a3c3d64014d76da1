/*
 * Spawns enemies on a timed schedule and declares the win once none of them can reach its target.
 * Awake makes the pool, Game_Playing starts a timer that enables the component and launches the
 * Spawn routine, and Update then polls the pool's active list. OnGameOver undoes all three: timer,
 * routine and polling. Enemies placed by hand enter the same list through JoinPool, so they count
 * for the win as well.
 */
#include "game/gameplay/EnemySpawner.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "game/events/EventManager.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/GameHandler.h"
#include "game/pools/PoolManager.h"
#include "game/time/TimerExtensions.h"
#include "game/util/MathFunction.h"

BR_REGISTER_COMPONENT(EnemySpawner);

void EnemySpawner::SpawnArea::Describe(engine::FieldVisitor& v) {
  v("position", position);
  v("range", range);
  v("tolerance", tolerance);
  v("inside", inside);
}

void EnemySpawner::SpawnSetting::Describe(engine::FieldVisitor& v) {
  v("delay", delay);
  v("interval", interval);
  v("count", count);
}

void EnemySpawner::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("source", source);
  v("areas", areas);
  v("spawnSetting", spawnSetting);
  v("enableDelay", enableDelay);
  v("spawnSound", spawnSound);
}

void EnemySpawner::Awake() {
  engine::Ref<EnemySpawner> self(this);
  // The pool outlives this spawner, so its creation function holds a Ref instead of `this` and
  // yields an empty enemy once the spawner is gone.
  pool = Utility::PoolManager::CreatePool<Enemy>(kPoolName, [self]() -> engine::Ref<Enemy> {
    return self ? engine::Ref<Enemy>(self->CreateEnemy()) : engine::Ref<Enemy>();
  });
}

void EnemySpawner::Start() {
  // Update must not poll before play begins; the timer in OnGameStart switches it on.
  set_enabled(false);
  EventManager& events = EventManager::Instance();
  events.AddListener(EEventType::Game_Playing, EventHandle::Bind(this, &EnemySpawner::OnGameStart), gameObject());
  events.AddListener(EEventType::Game_Win, EventHandle::Bind(this, &EnemySpawner::OnGameOver), gameObject());
  events.AddListener(EEventType::Game_Lose, EventHandle::Bind(this, &EnemySpawner::OnGameOver), gameObject());
}

void EnemySpawner::OnDestroy() {
  // The enemies go with the level; the pool stays for the next one.
  if (pool) pool->ClearAll();
}

bool EnemySpawner::OnGameStart(IEvent&) {
  engine::Ref<EnemySpawner> self(this);
  TimerExtensions::StartTimer(*this, enableDelay, [self] {
    if (!self) return;
    self->set_enabled(true);
    self->SpawnNext();
  });
  return true;
}

bool EnemySpawner::OnGameOver(IEvent&) {
  // If the level ends within enableDelay, the pending timer would otherwise switch the spawner
  // back on.
  Utility::Timer::Kill(Utility::TimerId(*this));
  StopAllRoutines();
  // A stopped routine doesn't reach its own last line, so the flag is cleared here.
  spawning = false;
  set_enabled(false);
  return true;
}

void EnemySpawner::SpawnNext() {
  if (areas.empty() || spawning || source.empty()) return;
  StartRoutine(Spawn());
}

// Gives null when the prefab can't be instantiated or its root has no Enemy; Spawn skips an empty
// result.
Enemy* EnemySpawner::CreateEnemy() {
  const engine::PrefabRef& prefab = source;
  engine::GameObject* copy = engine::Instantiate(prefab, &transform());
  return copy ? copy->GetComponent<Enemy>() : nullptr;
}

engine::Vector3 EnemySpawner::SpawnPoint(const SpawnArea& area) const {
  const float angle = static_cast<float>(engine::Random::Range(0, 360));
  engine::Vector3 point;
  if (area.inside) {
    // The distance is drawn evenly, not the area, so points crowd towards the centre: half of them
    // fall within half the radius, a quarter of the surface.
    point = MathFunction::GetVectorTF(area.position, engine::Random::Range(0.0f, area.range), angle);
  } else {
    point = MathFunction::GetVectorTF(area.position, area.range, angle);
    // With range 5 and tolerance 1 the point ends up 4 to 6 units from the centre. The sphere's y
    // is left out because the height is set below.
    const engine::Vector3 scatter = engine::Random::insideUnitSphere() * area.tolerance;
    point.x += scatter.x;
    point.z += scatter.z;
  }
  point.y = transform().position().y;
  return point;
}

// With enableDelay 3, delay 2, interval 1 and count 3, enemies come out about 6, 7 and 8 seconds
// after Game_Playing. With interval 0 the loop doesn't wait, and all come out together.
engine::Routine EnemySpawner::Spawn() {
  spawning = true;
  if (spawnSetting.delay > 0) co_await engine::Seconds{spawnSetting.delay};
  for (int i = 0; i < spawnSetting.count; ++i) {
    if (spawnSetting.interval > 0) co_await engine::Seconds{spawnSetting.interval};
    // Checked again on each pass, since areas and pool may have changed during the wait.
    if (areas.empty() || !pool) break;
    const SpawnArea& area = areas[engine::Random::Range(0, static_cast<int>(areas.size()))];
    const engine::Vector3 point = SpawnPoint(area);
    engine::Ref<Enemy> enemy = pool->Get();
    // A failed Get still uses up its turn, so fewer than `count` enemies may appear.
    if (!enemy) continue;
    enemy->OnSpawn(point);
    engine::Audio::Play(spawnSound);
  }
  spawning = false;
}

void EnemySpawner::Update() {
  if (engine::Time::frameCount() % kCheckEveryFrames != 0 || !pool) return;
  // A separate pass, because the one below returns at the first enemy with a way through and would
  // leave the rest without a new destination.
  for (const engine::Ref<Enemy>& enemy : pool->ActiveList())
    if (enemy.alive()) enemy->Think();
  int asked = 0;
  for (const engine::Ref<Enemy>& enemy : pool->ActiveList()) {
    if (!enemy.alive()) continue;
    ++asked;
    if (!enemy->PathFail()) return;
  }
  // With no living enemy the check proves nothing, so the spawner stays on and asks again later.
  if (asked == 0) return;
  // Switched off before Win, so Update can't report the same win again.
  set_enabled(false);
  GameHandler::Win();
}

// Compares by address. The result tells Enemy::Start whether the enemy was newly added and still
// needs OnSpawn.
bool EnemySpawner::JoinPool(Enemy& enemy) {
  std::shared_ptr<EnemyPool> found;
  if (!Utility::PoolManager::TryGetPool<Enemy>(kPoolName, found) || !found) return false;
  const auto& active = found->ActiveList();
  const bool listed =
      std::any_of(active.begin(), active.end(), [&enemy](const engine::Ref<Enemy>& e) { return e.get() == &enemy; });
  if (listed) return false;
  return found->Add(engine::Ref<Enemy>(&enemy), true);
}
