#include "engine/platform/AppOptions.h"

#include <CLI/CLI.hpp>
#include <regex>

namespace engine {

std::optional<AppOptions> ParseCommandLine(int argc, const char* const* argv, std::string& error, std::string& usage) {
  AppOptions o;
  std::string size;
  CLI::App app{"Block Rescue", "blockrescue"};
  app.add_flag("--headless", o.headless, "Run without a window, on a fixed step of 1/60 s per frame");
  app.add_option("--frames", o.frames, "Quit after N frames")->check(CLI::PositiveNumber);
  app.add_option("--seed", o.seed, "Seed of the random generator (default 0)");
  app.add_option("--data-dir", o.dataDir, "Persistent data directory (saves, Debug.log); also BLOCKRESCUE_DATA_DIR");
  app.add_option("--scene", o.scene, "First scene (default Boot)");
  app.add_option("--script", o.script, "Input script to play")->check(CLI::ExistingFile);
  app.add_option("--screenshots", o.screenshotsDir, "Write PNG screenshots into DIR");
  app.add_option("--screenshot-every", o.screenshotEvery, "Frames between screenshots (default 60)")
      ->check(CLI::PositiveNumber);
  app.add_option("--size", size, "Window or offscreen size WxH (default 540x960)");
  usage = app.help();
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    error.clear();
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return std::nullopt;
  }
  if (!size.empty()) {
    std::smatch m;
    if (!std::regex_match(size, m, std::regex(R"((\d{1,5})x(\d{1,5}))")) || std::stoi(m[1]) < 16 ||
        std::stoi(m[2]) < 16 || std::stoi(m[1]) > 8192 || std::stoi(m[2]) > 8192) {
      error = "--size: expected WxH between 16x16 and 8192x8192, got '" + size + "'";
      return std::nullopt;
    }
    o.width = std::stoi(m[1]);
    o.height = std::stoi(m[2]);
  }
  return o;
}

}  // namespace engine
