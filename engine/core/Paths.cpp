#include "engine/core/Paths.h"

#include <cstdlib>

#include "engine/core/Runtime.h"

#ifndef BR_SOURCE_ASSETS_DIR
#define BR_SOURCE_ASSETS_DIR "assets"
#endif

namespace engine {

std::string DefaultAssetsDir() {
  if (const char* env = std::getenv("BLOCKRESCUE_ASSETS_DIR"); env && *env) return env;
  return BR_SOURCE_ASSETS_DIR;
}

std::string DefaultDataDir() {
  if (const char* env = std::getenv("BLOCKRESCUE_DATA_DIR"); env && *env) return env;
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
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

}  // namespace engine
