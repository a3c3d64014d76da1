/*
 * Keeps one record per level and moves the current level along the table's NEXT_ID chain. Init has
 * to create the records first, since passing or unlocking a level looks its record up and creates
 * none. The short overloads plug in the global level table, and for LevelPassed also the real
 * save, which the long ones take from the caller.
 */
#include "game/save/ObjLevels.h"

#include <algorithm>

#include "game/data/DICT_LEVEL.h"
#include "game/logging/Debugger.h"
#include "game/save/GameSaver.h"

void ObjLevels::Init() { Init(TovkaData::DICT_LEVEL::Para()); }

void ObjLevels::Init(const TovkaData::LEVEL::Map& levelTable) {
  Tov::Debugger::LogDebug("[Tovka] 根据levels数据表创建关卡数据");
  // Only an unset id is replaced, so a loaded record stays on the level it had reached.
  if (currentLevelID == 0) currentLevelID = kFirstLevelID;
  for (const auto& [key, record] : levelTable)
    if (record) CreateLevel(record->ID);  // an id without a row has no level to create
}

ObjLevelRecord* ObjLevels::CreateLevel(int32_t id) {
  Tov::Debugger::Log("[Tovka] 创建关卡 id={0}", id);
  if (ObjLevelRecord* existing = GetLevel(id)) {
    Tov::Debugger::Log("[Tovka] 创建关卡失败 已经存在 id={0}", id);
    return existing;
  }
  ObjLevelRecord* created = &levels.emplace_back(id);
  Tov::Debugger::Log("[Tovka] 创建关卡成功 id={0}", id);
  return created;
}

ObjLevelRecord* ObjLevels::GetLevel(int32_t id) {
  auto it = std::find_if(levels.begin(), levels.end(), [id](const ObjLevelRecord& r) { return r.levelID == id; });
  return it == levels.end() ? nullptr : &*it;
}

const ObjLevelRecord* ObjLevels::GetLevel(int32_t id) const { return const_cast<ObjLevels*>(this)->GetLevel(id); }

bool ObjLevels::LevelPassed(int32_t score) {
  return LevelPassed(score, TovkaData::DICT_LEVEL::Para(), [] { GameSaver::Instance().Save(); });
}

bool ObjLevels::LevelPassed(int32_t score, const TovkaData::LEVEL::Map& levelTable, const std::function<void()>& save) {
  ObjLevelRecord* current = GetLevel(currentLevelID);
  if (!current) return false;
  current->UpdateScore(score);
  current->levelState = LevelState::Passed;

  // There are two ways to have no row: the id is not in the table, or it is there with an empty
  // optional.
  const std::optional<TovkaData::LEVEL_DATA>* row = levelTable.Find(currentLevelID);
  if (!row || !*row) {
    // A level removed from the table has no next level to go to: it stays current, like the last one.
    Tov::Debugger::LogError("[Tovka] 关卡表中没有这一关 {0}", currentLevelID);
    return true;
  }
  const int32_t nextID = (*row)->NEXT_ID;
  if (nextID == 0) {
    Tov::Debugger::Log("[Tovka] 这是最后一关 {0}", currentLevelID);
    return true;
  }
  // A next level without a record leaves the current one in place, but the pass itself is still
  // saved.
  if (ObjLevelRecord* next = GetLevel(nextID)) {
    next->levelState = LevelState::Unlock;
    currentLevelID = nextID;
  }
  save();
  return true;
}

bool ObjLevels::LevelUnlock(int32_t id) {
  ObjLevelRecord* record = GetLevel(id);
  if (!record) return false;
  record->levelState = LevelState::Unlock;
  currentLevelID = id;
  return true;
}
