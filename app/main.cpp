// blockrescue: the game. Parses the command line and hands over to the engine's main loop with the
// game's start-up hooks.
#include <cstdio>
#include <exception>

#include "app/CommandLine.h"
#include "engine/platform/App.h"
#include "game/top/GameHooks.h"

int main(int argc, char** argv) {
  std::string error, usage;
  auto options = engine::ParseCommandLine(argc, argv, &error, usage);
  if (!options) {
    if (error.empty()) {
      std::fputs(usage.c_str(), stdout);
      return 0;
    }
    std::fprintf(stderr, "%s\n", cli::UsageErrorLine("blockrescue", error).c_str());
    return cli::kUsageError;
  }
  if (options->version) {
    std::printf("%s\n", cli::VersionLine("blockrescue").c_str());
    return 0;
  }
  try {
    return engine::RunApp(*options, game::MakeAppHooks());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "blockrescue: internal failure: %s\n", e.what());
    return 1;
  }
}
