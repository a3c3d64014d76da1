// The conventions every executable keeps: --version, --help, and a usage error as one line, exit 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "tests/support/engine/Command.h"

namespace {

// Starts the game and its tools as child processes through the shell and compares exit code,
// standard output and standard error, the last two kept apart. RunProgram does the launching and
// returns a Result. The first test puts every entry of kPrograms through the same arguments, so a
// program joins the checks by being listed there. The second feeds bad values to one tool and
// looks at how each is refused.
struct Result {
  int code = -1;
  std::string out, err;
};

Result RunProgram(const std::string& exe, const std::string& args) {
  // One file per process: ctest runs this suite's cases side by side.
  const std::string errFile =
      std::string(BR_TEST_BINARY_DIR) + "/command_line_stderr_" + std::to_string(getpid()) + ".txt";
  // The arguments go in unquoted, so the shell splits them and strips quotes: "check --chapter ''"
  // reaches the program with an empty last argument. Calls in one process share the error file, so
  // each must finish before the next starts.
  const std::string cmd = exe + " " + args + " 2>" + errFile;
  test_support::CommandRun run = test_support::RunCommand(cmd);
  Result r{run.code, std::move(run.output), {}};
  std::array<char, 4096> buf{};
  // If the file cannot be opened, err stays empty. Longer texts arrive in pieces of up to 4096
  // bytes until fread returns 0.
  if (FILE* f = std::fopen(errFile.c_str(), "r")) {
    while (size_t n = fread(buf.data(), 1, buf.size(), f)) r.err.append(buf.data(), n);
    std::fclose(f);
  }
  std::remove(errFile.c_str());
  return r;
}

// Counts newline characters, not pieces of text: "oops" without a newline gives 0, so a check for
// 1 also demands the closing newline.
long Lines(const std::string& s) { return std::count(s.begin(), s.end(), '\n'); }

struct Program {
  const char* name;
  std::string path;
};

// The name is also what each program must print in front of its version and its errors, so it has
// to match the program's own spelling.
const Program kPrograms[] = {
    {"blockrescue", BR_GAME_EXE},
    {"blockrescue-tables", std::string(BR_TOOLS_DIR) + "/blockrescue-tables"},
    {"blockrescue-save", std::string(BR_TOOLS_DIR) + "/blockrescue-save"},
    {"blockrescue-analytics", std::string(BR_TOOLS_DIR) + "/blockrescue-analytics"},
    {"blockrescue-level", std::string(BR_TOOLS_DIR) + "/blockrescue-level"},
    {"blockrescue-strings", std::string(BR_TOOLS_DIR) + "/blockrescue-strings"},
};

}  // namespace

TEST(CommandLine, EveryExecutableHasVersionHelpAndOneLineUsageErrors) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const Result version = RunProgram(p.path, "--version");
    EXPECT_EQ(version.code, 0) << version.err;
    // Searching backwards from position 0 can match only at the very start, so this means "begins
    // with". The space before "0." keeps "blockrescue-tables 0." from passing as "blockrescue".
    EXPECT_EQ(version.out.rfind(std::string(p.name) + " 0.", 0), 0u) << version.out;
    EXPECT_EQ(Lines(version.out), 1) << version.out;
    EXPECT_NE(version.out.find(" ("), std::string::npos) << "the commit: " << version.out;

    const Result help = RunProgram(p.path, "--help");
    EXPECT_EQ(help.code, 0) << help.err;
    EXPECT_NE(help.out.find("Usage:"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;

    for (const char* bad : {"--no-such-option", "no-such-command --no-such-option"}) {
      const Result usage = RunProgram(p.path, bad);
      EXPECT_EQ(usage.code, 2) << bad << "\n" << usage.err;
      EXPECT_EQ(Lines(usage.err), 1) << bad << "\n" << usage.err;
      EXPECT_EQ(usage.err.rfind(std::string(p.name) + ": ", 0), 0u) << usage.err;
      EXPECT_NE(usage.err.find("see '" + std::string(p.name) + " --help'"), std::string::npos) << usage.err;
      EXPECT_EQ(usage.err.find("Usage:"), std::string::npos) << "the usage only on --help: " << usage.err;
      EXPECT_EQ(usage.out, "") << bad;
    }
  }
}

// A value the option cannot take is a usage error like any other, before any work starts.
TEST(CommandLine, AValueOutOfItsOptionsRangeIsAOneLineUsageError) {
  const std::string level = std::string(BR_TOOLS_DIR) + "/blockrescue-level";
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"check --chapter 0", "blockrescue-level: --chapter: '0' is out of range (from 1 to "},
      {"check --chapter -1", "blockrescue-level: --chapter: '-1' is out of range (from 1 to "},
      {"check --chapter abc", "blockrescue-level: --chapter: 'abc' is not a whole number"},
      {"check --chapter 1.5", "blockrescue-level: --chapter: '1.5' is not a whole number"},
      {"check --chapter ''", "blockrescue-level: --chapter: "},
  };
  for (const Case& c : cases) {
    const Result r = RunProgram(level, c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.err;
    EXPECT_EQ(Lines(r.err), 1) << c.args << "\n" << r.err;
    // The expected text is only a prefix: the range cases stop before the upper limit and so hold
    // whatever that limit is.
    EXPECT_EQ(r.err.rfind(c.says, 0), 0u) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find("see 'blockrescue-level --help'"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.args << ": nothing was checked";
  }
}
