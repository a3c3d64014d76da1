#include "game/level/GameLevelManager.h"

#include <string_view>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "game/data/DICT_LEVEL.h"
#include "game/level/SceneChangeController.h"
#include "game/logging/Debugger.h"
#include "game/save/GameSaver.h"
#include "game/state/IGameController.h"

BR_REGISTER_COMPONENT(GameLevelManager);

const TovkaData::LEVEL::Map& GameLevelManager::LevelTable() const {
  return m_levelTable ? *m_levelTable : TovkaData::DICT_LEVEL::Para();
}

bool GameLevelManager::ChangeRunning(std::string_view request) const {
  SceneChangeController* change = SceneChangeController::TryInstance();
  if (!change || !change->IsChanging()) return false;
  Tov::Debugger::LogWarning("[Tovka] 正在切换场景,忽略{0}", request);
  return true;
}

void GameLevelManager::LoadCurrentLevel() { LoadLevel(GameSaver::Instance().Record().levels.currentLevelID); }

void GameLevelManager::LoadLevel(int32_t id) {
  // Before anything changes: m_currentLevel names the level the running change is loading.
  if (ChangeRunning("加载关卡 id=" + std::to_string(id))) return;
  std::optional<TovkaData::LEVEL_DATA> previous = std::move(m_currentLevel);
  const std::optional<TovkaData::LEVEL_DATA>* row = LevelTable().Find(id);
  m_currentLevel = row ? *row : std::nullopt;
  if (!m_currentLevel) {
    Tov::Debugger::LogError("[Tovka] 没有这一关 id={0}", id);
    return;
  }
  SceneChangeController& change = SceneChangeController::Instance();
  change.m_finish = [self = engine::Ref<GameLevelManager>(this)] {
    if (self) self->OnChangeFinished();
  };
  if (!change.StartChange({m_currentLevel->SCENE.value_or(""), m_uiScene})) {
    // Refused with its reason logged; the previous level is still loaded, so it is still the one
    // being played.
    m_currentLevel = std::move(previous);
  }
}

void GameLevelManager::OnChangeFinished() {
  Tov::Debugger::Log("[Tovka] 加载{0}场景成功", m_currentLevel ? m_currentLevel->SCENE.value_or("") : "");
  IGameController::Instance().ChangeState(EGameState::GamePrepare);
}

void GameLevelManager::UnlockLevel() {
  // A second tap during the change must not pass the level it is loading.
  if (ChangeRunning("过关请求")) return;
  GameSaver::Instance().Record().levels.LevelPassed(0);
  LoadCurrentLevel();
}

int32_t GameLevelManager::GetCurLevelIdx() const { return m_currentLevel ? m_currentLevel->INDEX : 0; }

std::string GameLevelManager::GetCurLevelName() const {
  return m_currentLevel ? m_currentLevel->NAME.value_or("") : "无";
}
