// Where things live when nobody said otherwise.
#pragma once
#include <string>

namespace engine {

// BLOCKRESCUE_ASSETS_DIR, else the assets/ folder of the source tree this was built from.
std::string DefaultAssetsDir();
// BLOCKRESCUE_DATA_DIR, else $XDG_DATA_HOME/tovka/blockrescue (XDG_DATA_HOME defaults to ~/.local/share).
std::string DefaultDataDir();
// The assets folder of the running runtime, or DefaultAssetsDir() without one.
std::string CurrentAssetsDir();

}  // namespace engine
