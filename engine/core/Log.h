// The platform log: every line of the engine, its libraries and the game passes through here.
// Lines go to the console and to every installed hook (message, stack text, type). Warnings, errors,
// asserts and exceptions carry a stack trace text; plain lines carry an empty one. A source that may
// send the same line every frame uses WriteRepeating: written once, then counted.
#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Values are fixed: the game's logging façade and its files depend on them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* ToString(LogType type);

class Debug {
 public:
  using Hook = std::function<void(const std::string& message, const std::string& stack, LogType type)>;

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void LogAssertion(std::string_view message);
  static void LogException(const std::exception& e);
  static void Write(LogType type, std::string_view message);
  // For a line its source may send every frame: written once, then the same line in later frames
  // is only counted; the count is written as one line before the next other line (or at quit).
  static void WriteRepeating(LogType type, std::string_view message);

  // Hooks run in installation order for every line; a hook may log (nested lines are delivered to
  // hooks again, but a hook is never re-entered for its own line). Returns an id for RemoveHook.
  static int AddHook(Hook hook);
  static void RemoveHook(int id);
  // Console echo on/off (tests switch it off to keep output small). On by default.
  static void SetConsoleEcho(bool on);
  // The current call stack as text, one "  at module+0xoffset" line a frame; nothing is resolved
  // at log time (scripts/symbolize-log turns the frames into functions and source lines).
  static std::string StackTrace(int skipFrames = 0);
  // Writes the count of a line that was held back as a repeat (at quit, or before a report is read).
  static void FlushRepeats();
};

}  // namespace engine
