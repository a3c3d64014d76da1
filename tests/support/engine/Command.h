// Runs a shell command and collects what it writes to its standard output, for the suites that start
// the game or a tool as a process of its own (the command itself says where stderr goes).
#pragma once
#include <stdio.h>
#include <sys/wait.h>

#include <array>
#include <string>

namespace test_support {

struct CommandRun {
  std::string output;
  int code = -1;  // the exit status; -1 when the command did not start or did not exit by itself
};

inline CommandRun RunCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace test_support
