// The player record as the rest of the game reaches it: loaded (and merged with the tables) on first
// use, kept in memory for the whole run, and written to both save files on request.
#pragma once
#include <optional>

#include "game/data/TovkaData.h"
#include "game/save/GameSaverStorage.h"
#include "game/save/ObjPlayer.h"

class GameSaver {
 public:
  // TODO(Tov::Singleton): derive from Tov::Singleton<GameSaver> once game/framework/Singleton.h exists.
  static GameSaver& Instance();

  // The game's storage and tables.
  GameSaver() : GameSaver(GameSaverStorage::Instance()) {}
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
  GameSaverStorage* m_storage;  // not owned
  const TovkaData::LEVEL::Map* m_levelTable;
  const TovkaData::ITEMS::Map* m_itemTable;
  std::optional<ObjPlayer> record;
  bool m_alreadyLoad = false;
};
