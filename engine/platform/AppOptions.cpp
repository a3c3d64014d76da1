/*
 * Turns the command line into an AppOptions, or into a one-line error. CLI11 matches the option
 * names and stores flags and texts; numbers and the size stay strings until the parse has
 * succeeded, then each one given is converted and range-checked. The first refusal ends the
 * function, and options left out keep the defaults of AppOptions.
 */
#include "engine/platform/AppOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <limits>

#include "engine/platform/ScriptArgs.h"

namespace engine {

std::optional<AppOptions> ParseCommandLine(int argc, const char* const* argv, std::string* error, std::string& usage) {
  AppOptions o;
  std::string size;
  // Numbers are taken as text and read by the one reader of numbers (ScriptArgs), so that each
  // refusal is one line that names the option and the value.
  std::string frames, headlessFrames, seed, screenshotEvery;
  CLI::App app{"Block Rescue", "blockrescue"};
  app.add_flag("--headless", o.headless, "Run without a window, on a fixed step of 1/60 s per frame");
  app.add_option("--frames", frames, "Quit after N frames")->type_name("N");
  app.add_option("--headless-frames", headlessFrames,
                 "Without a window on screen (--headless or no display), quit after N frames unless --frames says")
      ->type_name("N");
  app.add_option("--seed", seed, "Seed of the random generator (default 0)")->type_name("N");
  app.add_option("--data-dir", o.dataDir, "Persistent data directory (saves, Debug.log); also BLOCKRESCUE_DATA_DIR")
      ->type_name("DIR");
  app.add_option("--scene", o.scene, "First scene (default Boot)")->type_name("NAME");
  app.add_option("--script", o.script, "Input script to play")->check(CLI::ExistingFile)->type_name("FILE");
  app.add_option("--screenshots", o.screenshotsDir, "Write PNG screenshots into DIR")->type_name("DIR");
  app.add_option("--screenshot-every", screenshotEvery, "Frames between screenshots (default 60)")->type_name("N");
  app.add_option("--size", size, "Window or offscreen size WxH (default 540x960)")->type_name("WxH");
  app.add_flag("--gles", o.gles, "Draw with OpenGL ES 3.0, as phones and browsers do, instead of OpenGL 3.3 core");
  app.add_flag("--version", o.version, "Print the version and the commit this was built from");
  // Taken before parsing, so that the caller has the usage text on every way out.
  usage = app.help();
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so it has to be caught first; the empty error is what
    // tells a request for help from a mistake.
    if (error) error->clear();
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
  // Comes after the parse, so an unknown option or a missing script file is still refused
  // alongside --version, while a bad number is not looked at.
  if (o.version) return o;  // the rest does not matter
  struct Whole {
    const char* name;
    const std::string& text;
    int& out;
  };
  for (const Whole& w :
       {Whole{"--frames", frames, o.frames}, Whole{"--headless-frames", headlessFrames, o.headlessFrames},
        Whole{"--screenshot-every", screenshotEvery, o.screenshotEvery}}) {
    // Asks whether the option was given, not whether its text is empty, so an empty value reaches
    // the number reader instead of passing for the default.
    if (!app.count(w.name)) continue;
    // An empty answer means success. The lower bound of 1 keeps -1, the "until quit" default, from
    // being typed, and keeps the screenshot interval, used as a divisor, off zero.
    if (std::string why = ScriptArgs::Int(w.text, 1, ScriptArgs::kIntMax, w.out); !why.empty()) {
      if (error) *error = std::string(w.name) + ": " + why;
      return std::nullopt;
    }
  }
  if (app.count("--seed")) {
    if (std::string why = ScriptArgs::Int(seed, uint64_t{0}, std::numeric_limits<uint64_t>::max(), o.seed);
        !why.empty()) {
      if (error) *error = "--seed: " + why;
      return std::nullopt;
    }
  }
  // An empty path would quietly mean the default folder: whoever wrote it meant some folder.
  if (app.count("--data-dir") && o.dataDir.empty()) {
    if (error) *error = "--data-dir: an empty path names no folder (leave the option out for the default)";
    return std::nullopt;
  }
  if (app.count("--screenshots") && o.screenshotsDir.empty()) {
    if (error) *error = "--screenshots: an empty path names no folder";
    return std::nullopt;
  }
  if (app.count("--size")) {
    int w = 0, h = 0;
    auto x = size.find('x');
    bool ok = x != std::string::npos;
    if (ok) {
      const char* b = size.data();
      auto rw = std::from_chars(b, b + x, w);
      auto rh = std::from_chars(b + x + 1, b + size.size(), h);
      // Each number must end exactly where its part ends: "540x960" gives 540 and 960, while
      // "540x960x2" stops at the second 'x' and "540x" has no height, so both are refused.
      ok = rw.ec == std::errc() && rw.ptr == b + x && rh.ec == std::errc() && rh.ptr == b + size.size() && w >= 16 &&
           h >= 16 && w <= 8192 && h <= 8192;
    }
    if (!ok) {
      if (error) *error = "--size: expected WxH between 16x16 and 8192x8192, got '" + size + "'";
      return std::nullopt;
    }
    o.width = w;
    o.height = h;
  }
  return o;
}

}  // namespace engine
