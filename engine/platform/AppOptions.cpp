#include "engine/platform/AppOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>

namespace engine {

std::optional<AppOptions> ParseCommandLine(int argc, const char* const* argv, std::string& error, std::string& usage) {
  AppOptions o;
  std::string size;
  CLI::App app{"Block Rescue", "blockrescue"};
  app.add_flag("--headless", o.headless, "Run without a window, on a fixed step of 1/60 s per frame");
  app.add_option("--frames", o.frames, "Quit after N frames")->check(CLI::PositiveNumber);
  app.add_option("--headless-frames", o.headlessFrames,
                 "Without a window on screen (--headless or no display), quit after N frames unless --frames says")
      ->check(CLI::PositiveNumber);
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
    int w = 0, h = 0;
    auto x = size.find('x');
    bool ok = x != std::string::npos;
    if (ok) {
      const char* b = size.data();
      auto rw = std::from_chars(b, b + x, w);
      auto rh = std::from_chars(b + x + 1, b + size.size(), h);
      ok = rw.ec == std::errc() && rw.ptr == b + x && rh.ec == std::errc() && rh.ptr == b + size.size() && w >= 16 &&
           h >= 16 && w <= 8192 && h <= 8192;
    }
    if (!ok) {
      error = "--size: expected WxH between 16x16 and 8192x8192, got '" + size + "'";
      return std::nullopt;
    }
    o.width = w;
    o.height = h;
  }
  return o;
}

}  // namespace engine
