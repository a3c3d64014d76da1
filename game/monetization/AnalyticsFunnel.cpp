/*
 * Counts game starts, level steps and ad steps from a file of JSON lines and prints them as two
 * text tables. ReadFolder locates and opens the record and passes it to Read, which either adds a
 * line to the counters or notes it in `damaged`; Table only formats what was gathered. Read does
 * not clear earlier counts, so several streams can be summed in one object.
 */
#include "game/monetization/AnalyticsFunnel.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

const std::string kRecord = "gameanalytics.jsonl";

// The level index after a known prefix; nothing for another name.
std::optional<int64_t> LevelIndex(const std::string& name, const std::string& prefix) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (name.rfind(prefix, 0) != 0) return std::nullopt;
  std::string digits = name.substr(prefix.size());
  // Nine digits at most keep stoll within range, and the digit test rules out signs and spaces.
  // "event_start_level12" gives 12 and "event_start_level007" gives 7, while "event_start_level"
  // and "event_start_level-1" give nothing.
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoll(digits);
}

}  // namespace

void AnalyticsFunnel::Read(std::istream& in, const std::string& source) {
  std::string text;
  // Counted in the loop header, so blank and skipped lines advance the number too and a report
  // points at the real line.
  for (int lineNo = 1; std::getline(in, text); ++lineNo) {
    // ReadFolder opens the file in binary mode, so a CRLF line still ends in '\r' here.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.find_first_not_of(" \t") == std::string::npos) continue;
    auto fail = [&](const std::string& why) { damaged.push_back(fmt::format("{}:{}: {}", source, lineNo, why)); };
    // With exceptions turned off by the last argument, bad text comes back as a discarded value
    // and reading goes on with the next line.
    nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (line.is_discarded()) {
      fail("not JSON");
      continue;
    }
    // The order matters: contains() runs before each [], which would insert a null member for a
    // missing key in this non-const object.
    if (!line.is_object() || !line.contains("call") || !line["call"].is_string() || !line.contains("args") ||
        !line["args"].is_array()) {
      fail("not a recorded call (needs a text \"call\" and an array \"args\")");
      continue;
    }
    const std::string call = line["call"];
    const nlohmann::json& args = line["args"];
    if (call == "AddProgressionEvent") {
      if (args.size() != 2 || !args[0].is_string() || !args[1].is_string()) {
        fail("progression event needs a status and a name");
        continue;
      }
      const std::string status = args[0], name = args[1];
      // Status and name must agree: "Start" with "event_fail_level3" matches no branch and is
      // reported as unknown. A level's first valid event creates its row with zero counts.
      if (status == "Start" && name == "event_start_game") {
        ++gameStarts;
      } else if (auto n = LevelIndex(name, "event_start_level"); n && status == "Start") {
        ++levels[*n].starts;
      } else if (auto c = LevelIndex(name, "event_finish_level"); c && status == "Complete") {
        ++levels[*c].completions;
      } else if (auto f = LevelIndex(name, "event_fail_level"); f && status == "Fail") {
        ++levels[*f].failures;
      } else {
        fail("unknown progression event " + status + " " + name);
      }
    } else if (call == "AddAdEvent") {
      if (args.size() != 4 || !std::all_of(args.begin(), args.end(), [](const auto& a) { return a.is_string(); })) {
        fail("ad event needs an action, a type, a network and a position, all text");
        continue;
      }
      const std::string action = args[0];
      // Selects a counter by pointer to member, so one increment below serves all four actions:
      // "Show" picks begins, and the position in args[3] picks the row.
      int Ad::*step = action == "Clicked"          ? &Ad::clicks
                      : action == "Show"           ? &Ad::begins
                      : action == "RewardReceived" ? &Ad::successes
                      : action == "FailedShow"     ? &Ad::failures
                                                   : nullptr;
      // A skipped line adds no row: the position is only looked up once the line counts.
      if (!step) {
        fail("unknown ad action " + action);
        continue;
      }
      ++(ads[args[3].get<std::string>()].*step);
    }
    // Start-up and account calls carry nothing for the funnel.
  }
}

std::optional<AnalyticsFunnel> AnalyticsFunnel::ReadFolder(const std::string& dir, std::string* error) {
  namespace fs = std::filesystem;
  // A record directly in `dir` wins; the analytics subfolder is tried only when that one is absent
  // and the nested one exists.
  fs::path file = fs::path(dir) / kRecord;
  if (!fs::exists(file) && fs::exists(fs::path(dir) / "analytics" / kRecord))
    file = fs::path(dir) / "analytics" / kRecord;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "no " + kRecord + " in " + dir + " (nor in its analytics folder)";
    return std::nullopt;
  }
  AnalyticsFunnel funnel;
  funnel.Read(in, file.filename().string());
  return funnel;
}

// Both maps are ordered, so levels print in numeric order and positions in byte order.
std::string AnalyticsFunnel::Table() const {
  std::string out = fmt::format("Game starts: {}\n\n", gameStarts);
  out += fmt::format("{:>6}  {:>6}  {:>11}  {:>8}\n", "level", "starts", "completions", "failures");
  for (const auto& [idx, l] : levels)
    out += fmt::format("{:>6}  {:>6}  {:>11}  {:>8}\n", idx, l.starts, l.completions, l.failures);
  if (levels.empty()) out += "(no level reported)\n";
  size_t width = 8;  // "position"
  // The column fits its longest entry: a 13-character position widens it from 8 to 13. An empty
  // position counts as 6, the length of the "(none)" printed for it.
  for (const auto& [pos, ad] : ads) width = std::max(width, pos.empty() ? size_t{6} : pos.size());
  out += fmt::format("\n{:<{}}  {:>6}  {:>6}  {:>9}  {:>8}\n", "position", width, "clicks", "begins", "successes",
                     "failures");
  for (const auto& [pos, ad] : ads)
    out += fmt::format("{:<{}}  {:>6}  {:>6}  {:>9}  {:>8}\n", pos.empty() ? "(none)" : pos, width, ad.clicks,
                       ad.begins, ad.successes, ad.failures);
  if (ads.empty()) out += "(no ad reported)\n";
  return out;
}
