#include "game/monetization/AnalyticsCallLog.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Paths.h"
#include "game/logging/Debugger.h"
#include "game/time/TimeHelper.h"

namespace {

std::string DataDir() {
  // Tools have no running game; they fall back to where the game would write. A running game
  // without a data directory keeps no files at all, like its Debug.log and preferences: a relative
  // path here would land in whatever folder the process was started from.
  return engine::Application::isPlaying() ? engine::Application::persistentDataPath() : engine::DefaultDataDir();
}

}  // namespace

std::string AnalyticsCallLog::FolderIn(const std::string& dataDir) {
  return (std::filesystem::path(dataDir) / "analytics").string();
}

std::string AnalyticsCallLog::FilePath() const {
  const std::string dir = DataDir();
  if (dir.empty()) return {};
  return (std::filesystem::path(FolderIn(dir)) / (m_service + ".jsonl")).string();
}

bool AnalyticsCallLog::Open() {
  std::string path = FilePath();
  // A new runtime (a test, a second run in one process) may point at another data directory.
  if (m_file.is_open() && path == m_path) return true;
  m_file.close();
  m_path = path;
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  m_file.open(path, std::ios::app | std::ios::binary);
  if (!m_file) {
    if (!m_failed)
      Tov::Debugger::LogError("[Tovka] analytics: cannot write {0}; {1} calls are not recorded", path, m_service);
    m_failed = true;
    return false;
  }
  m_failed = false;
  return true;
}

void AnalyticsCallLog::Record(const std::string& call, nlohmann::ordered_json args) {
  if (!Open()) return;
  nlohmann::ordered_json line;
  line["time"] = std::stoll(Tov::TimeHelper::GetTimeStamp());
  line["service"] = m_service;
  line["call"] = call;
  line["args"] = std::move(args);
  // Replacement instead of an exception for bad UTF-8 in a caller's text: a report must not throw.
  m_file << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  m_file.flush();
}
