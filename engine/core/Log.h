// The platform log: every line of the engine, its libraries and the game passes through here.
// Lines go to the console and to every installed hook (message, stack text, type). Warnings, errors,
// asserts and exceptions carry a stack trace text; plain lines carry an empty one.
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

  // Hooks run in installation order for every line; a hook may log (nested lines are delivered to
  // hooks again, but a hook is never re-entered for its own line). Returns an id for RemoveHook.
  static int AddHook(Hook hook);
  static void RemoveHook(int id);
  // Console echo on/off (tests switch it off to keep output small). On by default.
  static void SetConsoleEcho(bool on);
  // The current call stack as text (function, file and line where the build has them).
  static std::string StackTrace(int skipFrames = 0);
};

}  // namespace engine
