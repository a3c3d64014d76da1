// The one reading of numbers given as text, in input scripts and on the command line. A command's
// check (at load, before the first frame) and the command itself (while it runs) both read their
// numbers here, so that whatever the check lets through runs as the check read it: "1e3" is no frame
// count, "inf" no time, "99999999999" no limit. The messages are one line and name the text.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace engine::ScriptArgs {

// Empty when `text` is a whole number from `min` to `max` (decimal digits, '-' before a negative; no
// '+', fraction or exponent), then stored in `out`; else why not, naming the text.
std::string Int(std::string_view text, int min, int max, int& out);
std::string Int(std::string_view text, uint64_t min, uint64_t max, uint64_t& out);

// Empty when `text` is a finite decimal number from `min` to `max` (a fraction and an exponent are
// welcome; inf and nan are not), then stored in `out`; else why not, naming the text.
std::string Number(std::string_view text, double min, double max, double& out);
std::string Number(std::string_view text, float min, float max, float& out);

// A coordinate that its command's check has already read as Number(text, -kFloatMax, kFloatMax, ...).
float FloatOf(std::string_view text);

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr float kFloatMax = std::numeric_limits<float>::max();
// The longest a script may wait in one command, in seconds of game time: a day.
constexpr double kMaxSeconds = 86400;

}  // namespace engine::ScriptArgs
