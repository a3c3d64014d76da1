/*
 * Finds the assets, data and navigation bake folders from environment variables, the executable's
 * location and marker files left in a build tree. The asset search stops at the first folder that
 * passes the settings.yaml test and otherwise collects what it tried into one message. The bake
 * lookup reads the same markers, but starts from an assets folder already chosen. Nothing is
 * cached, so each call looks at the environment and disk again.
 */
#include "engine/core/Paths.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Runtime.h"

// The installed assets relative to the installed executables' folder ("../share/blockrescue").
#ifndef BR_INSTALL_ASSETS_FROM_BIN
#define BR_INSTALL_ASSETS_FROM_BIN "../share/blockrescue"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBuildTreeMarker = "source-assets.path";

bool HoldsAssets(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "settings.yaml", ec);
}

// Relies on Linux's /proc; where the link cannot be read the result is empty, and callers skip the
// places based on it.
fs::path ExecutableDir() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

// The folder a build tree's marker names (relative to the marker's own folder), or empty.
fs::path MarkedSourceAssets(const fs::path& marker) {
  std::ifstream in(marker);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  if (line.empty()) return {};
  // With "../assets" in /src/build/source-assets.path this gives /src/assets; an absolute line
  // would replace the marker's folder altogether.
  return (marker.parent_path() / line).lexically_normal();
}

}  // namespace

AssetsSearch FindAssetsDir() {
  AssetsSearch s;
  // A variable set to an empty string counts as unset, so the search goes on.
  if (const char* env = std::getenv("BLOCKRESCUE_ASSETS_DIR"); env && *env) {
    if (HoldsAssets(env)) {
      s.dir = env;
    } else {
      s.problem = std::string("BLOCKRESCUE_ASSETS_DIR=") + env + " holds no assets (no settings.yaml there)";
    }
    return s;
  }
  std::string tried;
  auto consider = [&](const fs::path& dir, const std::string& why) {
    if (HoldsAssets(dir)) {
      s.dir = dir.string();
      return true;
    }
    tried += (tried.empty() ? "" : ", ") + dir.string() + why;
    return false;
  };
  const fs::path bin = ExecutableDir();
  if (!bin.empty()) {
    if (consider((bin / BR_INSTALL_ASSETS_FROM_BIN).lexically_normal(), "")) return s;
    // For an executable in /src/build/bin this looks in /src/build/bin, then /src/build. A marker
    // that is unreadable, blank or names a folder without assets does not end the search.
    for (const fs::path& folder : {bin, bin.parent_path()}) {
      std::error_code ec;
      const fs::path marker = folder / kBuildTreeMarker;
      if (!fs::is_regular_file(marker, ec)) continue;
      const fs::path named = MarkedSourceAssets(marker);
      if (!named.empty() && consider(named, " (named by " + marker.string() + ")")) return s;
    }
  }
  s.problem = "no assets found: tried " +
              (tried.empty() ? std::string("nothing (the executable's folder is unknown)") : tried) +
              "; set BLOCKRESCUE_ASSETS_DIR to the folder that holds settings.yaml";
  return s;
}

std::string DefaultAssetsDir() { return FindAssetsDir().dir; }

std::string DefaultDataDir() {
  if (const char* env = std::getenv("BLOCKRESCUE_DATA_DIR"); env && *env) return env;
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else if (char* pref = SDL_GetPrefPath("tovka", "blockrescue")) {
    // Where neither is set (Android, a browser's file system) the platform names the folder.
    std::string dir = pref;
    // SDL allocated the path, so it is copied into `dir` before being freed. It already ends in
    // the organisation and application folders, hence the return without the suffix added below.
    SDL_free(pref);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
  } else {
    base = ".";
  }
  return base + "/tovka/blockrescue";
}

std::string CurrentAssetsDir() {
  Runtime* rt = Runtime::TryCurrent();
  if (rt && !rt->config().assetsDir.empty()) return rt->config().assetsDir;
  return DefaultAssetsDir();
}

std::string ShippedNavBakesDir(const std::string& assetsDir) {
  if (assetsDir.empty()) return {};
  std::error_code ec;
  if (fs::is_directory(fs::path(assetsDir) / "navmesh", ec)) return (fs::path(assetsDir) / "navmesh").string();
  const fs::path bin = ExecutableDir();
  if (bin.empty()) return {};
  for (const fs::path& folder : {bin, bin.parent_path()}) {
    const fs::path marker = folder / kBuildTreeMarker;
    if (!fs::is_regular_file(marker, ec)) continue;
    // Only for the assets that build tree was made from: other assets' levels are other levels.
    const fs::path named = MarkedSourceAssets(marker);
    // Compares the folders on disk, not their spelling, so a relative path or a symlink to the
    // same folder matches; a failed comparison counts as no match.
    if (named.empty() || !fs::equivalent(named, assetsDir, ec)) continue;
    const fs::path bakes = folder / "navmesh";
    // The first marker that matches decides: without a navmesh folder beside it the result is
    // empty, and the folder above is not tried.
    return fs::is_directory(bakes, ec) ? bakes.string() : std::string();
  }
  return {};
}

}  // namespace engine
