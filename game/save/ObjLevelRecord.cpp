/*
 * Overwrites the score but only ever raises the best one.
 */
#include "game/save/ObjLevelRecord.h"

#include <algorithm>

void ObjLevelRecord::UpdateScore(int32_t newScore) {
  score = newScore;
  bestScore = std::max(newScore, bestScore);
}
