// The player's level progress: one record per level id in the order created, and the level to play.
// Pointers from GetLevel and CreateLevel stay valid until the next record is created.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "game/data/TovkaData.h"
#include "game/save/ObjLevelRecord.h"

class ObjLevels {
 public:
  static constexpr int32_t kFirstLevelID = 3010101;

  std::vector<ObjLevelRecord> levels;
  int32_t currentLevelID = 0;  // 0: not set yet; Init makes it the first level

  // Adds a Lock record for every level of the level table that has none; existing records stay.
  void Init();
  void Init(const TovkaData::LEVEL::Map& levelTable);
  // The existing record when there is one (and a log line saying so), else a new Lock record.
  ObjLevelRecord* CreateLevel(int32_t id);
  ObjLevelRecord* GetLevel(int32_t id);
  const ObjLevelRecord* GetLevel(int32_t id) const;

  // Marks the current level passed and moves on to its NEXT_ID (unlocking it and saving) unless it
  // is the last level. False, changing nothing, when the current level has no record.
  bool LevelPassed(int32_t score);
  bool LevelPassed(int32_t score, const TovkaData::LEVEL::Map& levelTable, const std::function<void()>& save);
  // Unlocks the level and makes it current; no save. False when it has no record.
  bool LevelUnlock(int32_t id);

  bool operator==(const ObjLevels&) const = default;
};
