// Keeps the player record on disk twice, as a main file and a backup with the same content.
// Loading tries the main file, then the backup, then makes a new record; saving writes the main
// file and, only once that has succeeded, the backup, so that one good copy always survives.
// Loading first removes the temporary files a save that died half-way left (".SaveData_1.XXXXXX");
// when neither file gives a record, the files that are there are kept aside as
// "SaveData_1.unreadable-YYYYMMDD-HHMMSS" before the new record can replace them.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/save/SaveGame.h"
#include "game/save/GameSaverConstant.h"
#include "game/save/ObjPlayer.h"
#include "game/singletons/Singleton.h"

class GameSaverStorage : public Tov::Singleton<GameSaverStorage> {
 public:
  struct Options {
    std::filesystem::path directory;
    std::string encoderPassword;          // never logged
    engine::SaveGame::FileWriter writer;  // empty: the crash-safe file replacement
    std::vector<std::string> oldSaveDataNames = GameSaverConstant::m_oldSaveDataName;
  };

  // The game's storage (Instance()): the persistent data directory and the encoder password setting.
  static Options GameOptions();
  // Setting save.encoderPassword (environment BLOCKRESCUE_SAVE_ENCODERPASSWORD).
  static std::string EncoderPassword();
  static constexpr const char* kEncoderPasswordKey = "save.encoderPassword";
  static constexpr const char* kEncoderPasswordDefault = "k!t*pw&z#q";

  explicit GameSaverStorage(Options options) : m_options(std::move(options)) {}

  // Configures the save library; call before Load and Save.
  void Init();
  // Never fails: a record from the main file, else the backup, else a new one (not written yet;
  // unreadable files are moved aside first).
  ObjPlayer Load();
  // True when both files were written. Null writes nothing and logs the error line.
  bool Save(const ObjPlayer* objPlayer);
  bool Save(const ObjPlayer& objPlayer) { return Save(&objPlayer); }
  std::string GetSaveDataPath() const;

 private:
  friend class Tov::Singleton<GameSaverStorage>;
  GameSaverStorage() : GameSaverStorage(GameOptions()) {}

  void DeleteOldSaves() const;
  void RemoveLeftoverTemporaries() const;
  void KeepUnreadableSaves() const;

  Options m_options;
  engine::SaveGame m_saveGame;
};
