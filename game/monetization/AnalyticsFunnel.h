// The designers' view of the recorded analytics: per level index how many starts, completions and
// failures, per ad position how many clicks, begins, successes and failures. Read from the
// GameAnalytics record (gameanalytics.jsonl, see AnalyticsCallLog.h), which holds each of these steps
// once. A damaged line is reported with its line number and skipped; the rest still counts.
#pragma once
#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct AnalyticsFunnel {
  struct Level {
    int starts = 0;
    int completions = 0;
    int failures = 0;
  };
  struct Ad {
    int clicks = 0;
    int begins = 0;
    int successes = 0;
    int failures = 0;
  };

  int gameStarts = 0;
  std::map<int64_t, Level> levels;
  std::map<std::string, Ad> ads;
  // "<source>:<line>: <why>", one per skipped line.
  std::vector<std::string> damaged;

  // Adds the lines of one record; `source` names it in the damaged-line reports.
  void Read(std::istream& in, const std::string& source);
  // The GameAnalytics record of a folder: the analytics folder itself or a data directory holding
  // one. Nothing (with `error`) when there is no record to read.
  static std::optional<AnalyticsFunnel> ReadFolder(const std::string& dir, std::string* error);
  // Two plain-text tables, levels by index and ad positions by name.
  std::string Table() const;
};
