/*
 * Accepts the console's four kinds of line and discards them, keeping no state.
 */
#include "game/logging/ConsoleMgr.h"

namespace Tov {

void ConsoleMgr::Log(const std::string&) {}
void ConsoleMgr::LogWarning(const std::string&) {}
void ConsoleMgr::LogError(const std::string&) {}
void ConsoleMgr::LogException(const std::string&) {}

}  // namespace Tov
