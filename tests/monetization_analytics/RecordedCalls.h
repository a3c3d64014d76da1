// Reading back what the analytics clients recorded: each service's calls as compact
// "call [args]" texts, so that a test compares a whole sequence in one expectation.
#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace analytics_test {

inline std::vector<std::string> Calls(const std::string& dataDir, const std::string& service) {
  std::vector<std::string> out;
  std::ifstream in(std::filesystem::path(dataDir) / "analytics" / (service + ".jsonl"));
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::ordered_json::parse(line);
    out.push_back(j.at("call").get<std::string>() + " " + j.at("args").dump());
  }
  return out;
}

// The calls after the first `skip` ones.
inline std::vector<std::string> CallsAfter(const std::string& dataDir, const std::string& service, size_t skip) {
  auto all = Calls(dataDir, service);
  return {all.begin() + std::min(skip, all.size()), all.end()};
}

}  // namespace analytics_test
