// blockrescue-analytics: reads what the game recorded for the analytics services.
//   blockrescue-analytics funnel DIR   per-level starts/completions/failures and ad steps by position
// DIR is a data directory or its analytics folder. Damaged lines are listed on stderr and skipped;
// the exit code is 0 unless there is nothing to read (1) or the command line is wrong (2).
#include <iostream>

#include "app/CommandLine.h"
#include "game/monetization/AnalyticsFunnel.h"

int main(int argc, char** argv) {
  CLI::App app{"Block Rescue analytics records", "blockrescue-analytics"};
  app.require_subcommand(1);
  std::string dir;
  CLI::App* funnel = app.add_subcommand("funnel", "level and ad funnel as a table");
  funnel->add_option("DIR", dir, "data directory or its analytics folder")->required();
  if (auto code = cli::Parse(app, "blockrescue-analytics", argc, argv)) return *code;

  std::string error;
  auto result = AnalyticsFunnel::ReadFolder(dir, &error);
  if (!result) {
    std::cerr << "blockrescue-analytics: " << error << "\n";
    return 1;
  }
  for (const auto& d : result->damaged) std::cerr << d << " (skipped)\n";
  std::cout << result->Table();
  return 0;
}
