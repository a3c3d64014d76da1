// GameLevelManager: decides which level is played and starts it. The current level id lives in the
// player record, not here; this manager looks the level up in the level table, asks the scene
// change for [level scene, "GameUI"] (the level scene becomes the active one) and, once the change
// is complete, puts the game controller into GamePrepare.
//
// A request made while a scene change runs is ignored with one line: a double tap on the win
// screen's next button or the lose screen's restart button passes one level and starts one change.
// Persistent singleton; main thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/TovkaData.h"
#include "game/singletons/MonoSingleton.h"

class GameLevelManager : public Tov::MonoSingleton<GameLevelManager> {
 public:
  // The record's current level.
  void LoadCurrentLevel();
  void LoadLevel(int32_t id);
  // Passes the current level (score 0), which moves the record to the next level and saves, then
  // loads the record's current level: the next one, or the same one after the last level.
  void UnlockLevel();
  // INDEX of the level being played or loaded; 0 when there is none.
  int32_t GetCurLevelIdx() const;
  // NAME of the level being played or loaded; "无" when there is none.
  std::string GetCurLevelName() const;

  // Tests: look levels up in another table instead of the game's (which must outlive its use).
  void UseLevelTable(const TovkaData::LEVEL::Map* table) { m_levelTable = table; }

 private:
  void OnChangeFinished();
  // Logs the line and answers true while a scene change runs.
  bool ChangeRunning(std::string_view request) const;
  const TovkaData::LEVEL::Map& LevelTable() const;

  std::optional<TovkaData::LEVEL_DATA> m_currentLevel;
  std::string m_uiScene = "GameUI";
  const TovkaData::LEVEL::Map* m_levelTable = nullptr;  // null: the game's level table
};
