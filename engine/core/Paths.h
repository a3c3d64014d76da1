// Where things live when nobody said otherwise.
#pragma once
#include <string>

namespace engine {

// The assets folder and, when none holds, the places that were tried. A folder holds the assets
// when it has settings.yaml.
struct AssetsSearch {
  std::string dir;      // empty when no place holds the assets
  std::string problem;  // one line naming every place tried, when `dir` is empty
};

// In order: BLOCKRESCUE_ASSETS_DIR when set (taken as given: a wrong override is an error, never a
// quiet fall-back); share/blockrescue beside the executable's bin folder (an installed game); the
// source tree's assets/ named by the build tree's "source-assets.path" in the executable's folder or
// the one above it (a run from the build folder, which may move together with its source tree).
AssetsSearch FindAssetsDir();
// FindAssetsDir().dir: empty when none holds.
std::string DefaultAssetsDir();
// BLOCKRESCUE_DATA_DIR, else $XDG_DATA_HOME/tovka/blockrescue (XDG_DATA_HOME defaults to ~/.local/share),
// else SDL_GetPrefPath's folder for the game, else ./tovka/blockrescue.
std::string DefaultDataDir();
// The assets folder of the running runtime, or DefaultAssetsDir() without one.
std::string CurrentAssetsDir();
// The folder of the navigation bakes shipped with the assets in `assetsDir` (made by the build, one
// file a level): its "navmesh" folder when there is one (an installed game); else the "navmesh"
// folder of the build tree whose "source-assets.path" (in the executable's folder or the one above
// it) names `assetsDir` (a run from the build folder); empty when neither holds.
std::string ShippedNavBakesDir(const std::string& assetsDir);

}  // namespace engine
