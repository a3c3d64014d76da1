/*
 * Stamps the time, then lets levels and bag each merge in their table, so entries already held
 * keep their progress.
 */
#include "game/save/ObjPlayer.h"

#include "game/data/DICT_ITEMS.h"
#include "game/data/DICT_LEVEL.h"
#include "game/time/TimeHelper.h"

void ObjPlayer::Init() { Init(TovkaData::DICT_LEVEL::Para(), TovkaData::DICT_ITEMS::Para()); }

void ObjPlayer::Init(const TovkaData::LEVEL::Map& levelTable, const TovkaData::ITEMS::Map& itemTable) {
  saveTimeStamp = Tov::TimeHelper::GetTimeStamp();
  levels.Init(levelTable);
  bag.Init(itemTable);
}
