// The save code's log calls in one place, in the levels the game's logging façade offers.
// TODO(Tov::Debugger): forward to Tov::Debugger::Log / LogDebug / LogError once
// game/framework/Debugger.h exists; until then every level goes straight to the platform log.
#pragma once
#include <string_view>

#include "engine/core/Log.h"

namespace save_log {

inline void Log(std::string_view message) { engine::Debug::Log(message); }
inline void LogDebug(std::string_view message) { engine::Debug::Log(message); }
inline void LogError(std::string_view message) { engine::Debug::LogError(message); }

}  // namespace save_log
