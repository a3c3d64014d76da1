/*
 * CLI11 ends a parse for help, version or a bad argument by throwing; Parse turns each case into
 * printed text and an exit code, and an empty optional means the program goes on. The two line
 * builders return text without a final line break, which whoever prints it adds.
 */
#include "app/CommandLine.h"

#include <cstdio>

#include "app/BuildVersion.h"

namespace cli {

std::string VersionLine(std::string_view program) {
  return std::string(program) + " " + std::string(ProjectVersion()) + " (" + std::string(BuildCommit()) + ")";
}

std::string UsageErrorLine(std::string_view program, std::string_view what) {
  // Each break character becomes one space: "bad\nvalue" for program "x" gives "x: bad value; see
  // 'x --help'".
  std::string line = std::string(program) + ": " + std::string(what);
  // CLI11's messages may carry line breaks (a list of choices); the convention is one line.
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line + "; see '" + std::string(program) + " --help'";
}

std::optional<int> Parse(CLI::App& app, std::string_view program, int argc, const char* const* argv) {
  const std::string version = VersionLine(program);
  app.set_version_flag("--version", version, "Print the version and the commit this was built from");
  // The help and version exceptions derive from CLI::ParseError, so its handler has to stay last
  // or they would be reported as usage errors.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::fputs(app.help("", CLI::AppFormatMode::All).c_str(), stdout);
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::printf("%s\n", version.c_str());
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "%s\n", UsageErrorLine(program, e.what()).c_str());
    return kUsageError;
  }
  return std::nullopt;
}

}  // namespace cli
