// Input scripts drive the game as a player would, one command a line, '#' for comments:
//   frames N | wait SECONDS | key NAME | pause | resume | quit | expect-log TEXT | dump
//   press X Y | move X Y | release | press-world X Y Z | move-world X Y Z [SECONDS] | click NAME
// (screen pixels with the origin bottom-left; world points are seen through the main camera)
// plus commands registered by other modules and the game (RegisterCommand), e.g. expect-state.
// A script is checked completely before the first frame (unknown commands and bad arguments are
// configuration errors, exit 2); a failed expectation ends the run with exit code 3. A command reads
// its arguments with one function of its own (over ScriptArgs.h) that its check calls too, so that a
// line the check accepts runs as written. For a fuzzer or a tool: LoadText on an InputScript made
// without a runtime checks a script held in memory.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace engine {

struct ScriptCommand {
  std::string name;
  std::vector<std::string> args;  // split on blanks; `rest` keeps the original text after the name
  std::string rest;
  int line = 0;
};

// What a command handler tells the runner.
struct CommandResult {
  enum class Kind { Done, Again, Fail } kind = Kind::Done;
  std::string message;
  bool endsFrame = false;  // the next command waits for the next frame
  static CommandResult Done() { return {}; }
  // Done, and nothing more this frame (a press must be seen before the pointer moves on).
  static CommandResult DoneForThisFrame() { return {Kind::Done, {}, true}; }
  // Call the handler again next frame (the command waits for something).
  static CommandResult Again() { return {Kind::Again, {}}; }
  static CommandResult Fail(std::string m) { return {Kind::Fail, std::move(m)}; }
};

class InputScript final : public System {
 public:
  using Handler = std::function<CommandResult(const ScriptCommand&, int callCount)>;
  // Checks arguments at parse time; returns an error text or empty.
  using Validator = std::function<std::string(const ScriptCommand&)>;

  InputScript();
  ~InputScript() override;
  // Registers (or replaces) a command.
  void RegisterCommand(const std::string& name, Handler handler, Validator validator = {});
  bool HasCommand(const std::string& name) const { return handlers_.count(name) > 0; }

  // Parses and validates the file; false with `error` ("file:line: message"), and the script loaded
  // before stays as it was. A script that loads starts afresh, an earlier failure forgotten.
  bool Load(const std::string& file, std::string* error = nullptr);
  bool LoadText(const std::string& text, const std::string& name, std::string* error = nullptr);

  bool finished() const { return loaded_ && next_ >= commands_.size(); }
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }

  void BeginFrame() override;
  // Paused, the script still runs: it is what resumes.
  void WhilePaused() override { RunCommands(); }

 private:
  struct Entry {
    Handler handler;
    Validator validator;
  };
  void RunCommands();
  void RegisterBuiltins();
  void RegisterPointerCommands();
  std::map<std::string, Entry> handlers_;
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  int calls_ = 0;
  bool loaded_ = false;
  bool failed_ = false;
  std::string failure_;
  std::string fileName_;
  // The expect-log texts of the loaded script, each with whether a line containing it was logged.
  std::map<std::string, bool> expectedLogs_;
  int logHook_ = 0;
  int waitFrames_ = 0;
  double waitUntil_ = -1;
  // move-world over time: where the glide started and when.
  float glideFromX_ = 0, glideFromY_ = 0;
  double glideStart_ = 0;
};

}  // namespace engine
