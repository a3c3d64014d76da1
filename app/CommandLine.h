// The command-line conventions every executable of the project keeps:
//   --help      the full usage on standard output, exit 0 (the only place the usage is printed);
//   --version   "<program> <version> (<commit>)" on standard output, exit 0;
//   a usage error: one line on standard error, "<program>: <what>; see '<program> --help'", exit 2.
#pragma once
#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

inline constexpr int kUsageError = 2;

// "<program> <version> (<commit>)".
std::string VersionLine(std::string_view program);
// The one line of a usage error, without its line break.
std::string UsageErrorLine(std::string_view program, std::string_view what);
// Adds --version to `app` and parses. Returns the exit code when the program ends here (help or
// version printed: 0; a usage error: kUsageError), nothing when it goes on.
std::optional<int> Parse(CLI::App& app, std::string_view program, int argc, const char* const* argv);

}  // namespace cli
