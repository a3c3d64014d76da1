/*
 * Loads the record once, on demand, and serves later reads and saves from that copy in memory.
 */
#include "game/save/GameSaver.h"

#include "game/data/DICT_ITEMS.h"
#include "game/data/DICT_LEVEL.h"

ObjPlayer& GameSaver::Record() {
  Load();
  return *record;
}

void GameSaver::Load() {
  if (m_alreadyLoad) return;
  m_alreadyLoad = true;
  storage().Init();
  record = storage().Load();
  // Tables given to the constructor take precedence over the game's own.
  record->Init(m_levelTable ? *m_levelTable : TovkaData::DICT_LEVEL::Para(),
               m_itemTable ? *m_itemTable : TovkaData::DICT_ITEMS::Para());
}

bool GameSaver::Save() {
  if (!m_alreadyLoad) return false;
  Load();
  return storage().Save(&*record);
}
