// The progress of one level.
#pragma once
#include <cstdint>

#include "game/save/LevelState.h"

class ObjLevelRecord {
 public:
  int32_t levelID;
  int32_t score = 0;
  int32_t bestScore = 0;
  LevelState levelState = LevelState::Lock;

  explicit ObjLevelRecord(int32_t id) : levelID(id) {}

  // Keeps the latest score and the best of all.
  void UpdateScore(int32_t newScore);

  bool operator==(const ObjLevelRecord&) const = default;
};
