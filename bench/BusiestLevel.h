// The busiest level for the frame benchmarks: the game booted as the executable does, Level_03
// reached through the level manager and put in play, and chasers placed in rings outside its pen.
#pragma once
#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/EnemySpawner.h"
#include "game/level/GameLevelManager.h"
#include "game/top/GameController.h"
#include "game/top/GameHooks.h"

namespace bench_support {

// Level_03 (again) through the level manager, from whatever state the game is in, until it is in
// play; false (and why) when it never loads.
inline bool EnterBusiestLevel(engine::Runtime& rt, std::string* error) {
  auto prepared = [] { return GameController::Instance().GameState() == EGameState::GamePrepare; };
  GameLevelManager::Instance().LoadLevel(3010103);
  for (int i = 0; i < 5; ++i) rt.Frame();
  auto onLevel3 = [&] {
    engine::Scene* s = engine::SceneManager::GetSceneByName("Level_03");
    return prepared() && s && s->isLoaded() && !engine::SceneManager::GetSceneByName("GameLoading");
  };
  for (int i = 0; i < 600 && !onLevel3(); ++i) rt.Frame();
  if (!onLevel3()) {
    if (error) *error = "Level_03 did not load";
    return false;
  }
  for (int i = 0; i < 10; ++i) rt.Frame();  // the change's last steps: GamePrepare
  GameController::Instance().ChangeState(EGameState::GamePlaying);
  return true;
}

// From the runtime's first frame to Level_03 in the playing state; false (and why) when it never loads.
inline bool StartBusiestLevel(engine::Runtime& rt, std::string* error) {
  auto hooks = game::MakeAppHooks();
  hooks.onStart(rt, engine::Runtime::Get<engine::InputScript>());
  engine::SceneManager::LoadScene("Boot");
  auto prepared = [] { return GameController::Instance().GameState() == EGameState::GamePrepare; };
  for (int i = 0; i < 600 && !prepared(); ++i) rt.Frame();
  return EnterBusiestLevel(rt, error);
}

// Chasers in rings of thirty outside the pen, on the field, each ring a little further in.
inline void PlaceChasers(int count) {
  for (int i = 0; i < count; ++i) {
    const float a = 6.2831853f * static_cast<float>(i % 30) / 30.0f + 0.1f * static_cast<float>(i / 30);
    const float in = 1.0f - 0.04f * static_cast<float>(i / 30);
    engine::Vector3 at{8.0f * in * std::cos(a), 0.0f, 0.5f + 11.0f * in * std::sin(a)};
    if (engine::GameObject* e = engine::Instantiate(engine::PrefabRef{"Enemy"}, at, engine::Quaternion::identity()))
      if (auto* enemy = e->GetComponent<Enemy>()) EnemySpawner::JoinPool(*enemy);
  }
}

}  // namespace bench_support
