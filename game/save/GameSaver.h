// The player record as the rest of the game reaches it: loaded (and merged with the tables) on first
// use, kept in memory for the whole run, and written to both save files on request.
#pragma once
#include <optional>

#include "game/data/TovkaData.h"
#include "game/save/GameSaverStorage.h"
#include "game/save/ObjPlayer.h"
#include "game/singletons/Singleton.h"

// The game's one instance is GameSaver::Instance(), on the game's storage and tables.
class GameSaver : public Tov::Singleton<GameSaver> {
 public:
  // With another storage, and other tables (tests); null tables mean the game's loaded tables.
  explicit GameSaver(GameSaverStorage& storage, const TovkaData::LEVEL::Map* levelTable = nullptr,
                     const TovkaData::ITEMS::Map* itemTable = nullptr)
      : m_storage(&storage), m_levelTable(levelTable), m_itemTable(itemTable) {}

  // Loads on first use.
  ObjPlayer& Record();
  void Load();
  // Does nothing before the first load, so an empty record can never overwrite the files.
  // True when both files were written.
  bool Save();

 private:
  friend class Tov::Singleton<GameSaver>;
  GameSaver() : m_storage(nullptr), m_levelTable(nullptr), m_itemTable(nullptr) {}
  GameSaverStorage& storage() const { return m_storage ? *m_storage : GameSaverStorage::Instance(); }

  GameSaverStorage* m_storage;  // not owned; null: the game's storage
  const TovkaData::LEVEL::Map* m_levelTable;
  const TovkaData::ITEMS::Map* m_itemTable;
  std::optional<ObjPlayer> record;
  bool m_alreadyLoad = false;
};
