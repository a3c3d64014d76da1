#include "game/save/GameSaverStorage.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/save/FileIo.h"
#include "game/logging/Debugger.h"
#include "game/save/PlayerJson.h"
#include "game/util/FileHelper.h"

GameSaverStorage::Options GameSaverStorage::GameOptions() {
  // Tools run without the engine's runtime; they find the data directory the same way it does.
  const std::string directory =
      engine::Application::isPlaying() ? engine::Application::persistentDataPath() : engine::DefaultDataDir();
  return {.directory = directory, .encoderPassword = EncoderPassword()};
}

std::string GameSaverStorage::EncoderPassword() {
  return engine::Settings::GetString(kEncoderPasswordKey, kEncoderPasswordDefault);
}

std::string GameSaverStorage::GetSaveDataPath() const {
  return fmt::format("{0}/{1}", m_options.directory.string(), GameSaverConstant::g_identifier);
}

void GameSaverStorage::Init() {
  Tov::Debugger::LogDebug("[Tovka] 开始初始化存档数据，保存存档路径为:{0}", GetSaveDataPath());
  m_saveGame.Configure({.directory = m_options.directory,
                        .encoderPassword = m_options.encoderPassword,
                        .logErrors = true,
                        .writer = m_options.writer});
  Tov::Debugger::LogDebug("[Tovka] 初始化存档数据完成，保存存档路径为:{0}", GetSaveDataPath());
}

void GameSaverStorage::DeleteOldSaves() const {
  if (m_options.oldSaveDataNames.empty()) return;
  Tov::Debugger::LogDebug("[Tovka] 开始删除旧存档......");
  // A retired file that cannot be deleted must not stop the load: the player's record comes first.
  try {
    for (const std::string& name : m_options.oldSaveDataNames) {
      const std::string base = fmt::format("{0}/{1}", m_options.directory.string(), name);
      Tov::FileHelper::DeleteFile(base);
      Tov::FileHelper::DeleteFile(base + "_backup");
    }
  } catch (const std::exception& e) {
    Tov::Debugger::LogError("[Tovka] 删除旧存档失败:{0}", e.what());
  }
  Tov::Debugger::LogDebug("[Tovka] 删除旧存档结束.");
}

void GameSaverStorage::RemoveLeftoverTemporaries() const {
  // A process that died while saving leaves its temporary file; only names the save itself makes.
  for (std::string_view id : {GameSaverConstant::g_identifier, GameSaverConstant::g_identifierBackUp}) {
    try {
      for (const auto& path : engine::RemoveLeftoverTemporaries(m_saveGame.PathOf(id)))
        Tov::Debugger::LogDebug("[Tovka] 删除保存中断留下的临时文件:{0}", path.string());
    } catch (const std::exception& e) {
      Tov::Debugger::LogError("[Tovka] 删除保存中断留下的临时文件失败:{0}", e.what());
    }
  }
}

void GameSaverStorage::KeepUnreadableSaves() const {
  // Neither file gave a record, and the next save would write over both: whatever is there is
  // kept under a name that says why and when, for whoever can still rescue it.
  for (std::string_view id : {GameSaverConstant::g_identifier, GameSaverConstant::g_identifierBackUp}) {
    try {
      const std::filesystem::path path = m_saveGame.PathOf(id);
      std::error_code ec;
      if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) continue;
      const std::filesystem::path aside = engine::MoveAside(path, "unreadable");
      Tov::Debugger::LogError("[Tovka] 存档无法读取，已保留为:{0}", aside.string());
    } catch (const std::exception& e) {
      Tov::Debugger::LogError("[Tovka] 无法保留无法读取的存档:{0}", e.what());
    }
  }
}

ObjPlayer GameSaverStorage::Load() {
  DeleteOldSaves();
  RemoveLeftoverTemporaries();
  Tov::Debugger::LogDebug("[Tovka] 开始加载存档......");
  std::optional<ObjPlayer> record;
  try {
    record = m_saveGame.Load<ObjPlayer>(GameSaverConstant::g_identifier);
    if (record) Tov::Debugger::LogDebug("[Tovka] 加载主存档成功");
  } catch (const std::exception& e) {
    Tov::Debugger::LogError("[Tovka] 加载主存档失败:{0}", e.what());
  }
  if (!record) {
    try {
      record = m_saveGame.Load<ObjPlayer>(GameSaverConstant::g_identifierBackUp);
      if (record) Tov::Debugger::LogDebug("[Tovka] 加载备份存档成功");
    } catch (const std::exception& e) {
      Tov::Debugger::LogError("[Tovka] 加载备份存档失败:{0}", e.what());
    }
  }
  if (!record) {
    KeepUnreadableSaves();
    record.emplace();
    Tov::Debugger::LogDebug("[Tovka] 没有存档，创建一份新的存档");
  }
  Tov::Debugger::LogDebug("[Tovka] 加载存档结束.");
  return std::move(*record);
}

bool GameSaverStorage::Save(const ObjPlayer* objPlayer) {
  Tov::Debugger::LogDebug("[Tovka] 开始保存存档......");
  if (!objPlayer) {
    Tov::Debugger::LogError("[Tovka] 保存存档失败:objPlayer为空，objPlayer == null:{0}", true);
    return false;
  }
  bool saved = false;
  try {
    m_saveGame.Save(GameSaverConstant::g_identifier, *objPlayer);
    Tov::Debugger::LogDebug("[Tovka] 保存主存档成功");
    // The backup is written only over a good main file, so one of the two is always whole.
    try {
      m_saveGame.Save(GameSaverConstant::g_identifierBackUp, *objPlayer);
      Tov::Debugger::LogDebug("[Tovka] 保存备份存档成功");
      saved = true;
    } catch (const std::exception& e) {
      Tov::Debugger::LogError("[Tovka] 保存备份存档失败!!!!:{0}", e.what());
    }
  } catch (const std::exception& e) {
    Tov::Debugger::LogError("[Tovka] 保存主存档失败!!!!:{0}", e.what());
  }
  Tov::Debugger::LogDebug("[Tovka] 加载存档结束.");
  return saved;
}
