// Where our stand-ins for the analytics services' clients put what they were asked to send: one
// JSON object per call, {"time": ms since 1970 UTC, "service": .., "call": .., "args": [..]}, one line
// each, appended to <persistent data dir>/analytics/<service>.jsonl and flushed per line so that a
// crash loses nothing already reported. Clients mask keys and tokens before they get here.
//
// A file that cannot be opened costs that service its records (one error line), never the game. A
// running game with no data directory (a test's or a benchmark's runtime) records nothing.
#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

class AnalyticsCallLog {
 public:
  explicit AnalyticsCallLog(std::string service) : m_service(std::move(service)) {}

  void Record(const std::string& call, nlohmann::ordered_json args = nlohmann::ordered_json::array());
  const std::string& service() const { return m_service; }
  // <data dir>/analytics/<service>.jsonl for the data directory in use now; empty when there is none.
  std::string FilePath() const;
  // The folder of the four files under a data directory.
  static std::string FolderIn(const std::string& dataDir);

 private:
  bool Open();

  std::string m_service;
  std::string m_path;
  std::ofstream m_file;
  bool m_failed = false;
};
