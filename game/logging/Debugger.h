// Tov::Debugger: the game's logging façade. Every printed line is "[HH:mm:ss.fff]: text" in local
// time and goes to the platform log (engine::Debug). A hook on the platform log copies every line
// logged anywhere — the game's, the engine's, the libraries' — to the console, to Debug.log (with the
// stack text after errors, exceptions, asserts and warnings) and to a 16-line history.
//
// Switches: debug lines (LogDebug) and errors are printed; plain lines (Log) and warnings
// (LogWarning) are dropped before they reach the platform log unless the log switch is on.
//
// The forms with parameters format with the composite rules of CompositeFormat.h ("{0}", "{1}").
// A format that does not fit its parameters prints nothing, and the caller is not told.
//
// Set-up happens on the first call of any operation: the file is created in the persistent data
// directory of the engine running at that moment, then the hook is installed (Start). Reading the
// public fields does not set it up. Main thread only.
#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/logging/CompositeFormat.h"

namespace Tov {

class FileLogger;

class Debugger {
 public:
  using LogCallBackFn = std::function<void(const std::string& str, const std::string& stack, engine::LogType type)>;
  static constexpr size_t kHistoryLines = 16;

  // Reported instead of the platform's stack with the next error, exception, assert or warning line;
  // emptied after every line.
  static inline std::string threadStack;
  // The last 16 lines seen by the hook, oldest first.
  static inline std::vector<std::string> history;
  // Called for every line seen by the hook (with the replaced stack, if it was replaced).
  static inline LogCallBackFn OnLogCallBack = [](const std::string&, const std::string&, engine::LogType) {};

  static void Log(std::string_view str) { Print(Level::Plain, str); }
  static void LogDebug(std::string_view str) { Print(Level::Debug, str); }
  static void LogWarning(std::string_view str) { Print(Level::Warning, str); }
  static void LogError(std::string_view str) { Print(Level::Error, str); }
  template <class... Args>
  requires(sizeof...(Args) > 0) static void Log(std::string_view format, const Args&... param) {
    PrintFormatted(Level::Plain, format, param...);
  }
  template <class... Args>
  requires(sizeof...(Args) > 0) static void LogDebug(std::string_view format, const Args&... param) {
    PrintFormatted(Level::Debug, format, param...);
  }
  template <class... Args>
  requires(sizeof...(Args) > 0) static void LogWarning(std::string_view format, const Args&... param) {
    PrintFormatted(Level::Warning, format, param...);
  }
  template <class... Args>
  requires(sizeof...(Args) > 0) static void LogError(std::string_view format, const Args&... param) {
    PrintFormatted(Level::Error, format, param...);
  }
  // Always printed, through the platform's exception log and without a time stamp.
  static void LogException(const std::exception& e);
  // Error and Exception -> LogError; Assert and Warning -> LogWarning; Log -> Log.
  static void LogWithTime(std::string_view str, engine::LogType type);

  // Installs the hook once; a second call does nothing.
  static void Start();
  // Removes the hook and closes the file.
  static void ShutDown();
  // The hook itself, run by the platform log for every line.
  static void LogCallBack(const std::string& str, const std::string& stack, engine::LogType type);
  // Appends each history line and "\n" to sb.
  static void GetHistory(std::string& sb);

  // Development builds and tests: the two switches (defaults: isDebug true, logSwitch false).
  static void SetSwitches(bool isDebug, bool logSwitch);
  // The stamp as printed, "[HH:mm:ss.fff]: " + line, with the local time now.
  static std::string Stamp(std::string_view line);
  // Where the log file is written (empty when there is none); sets up.
  static std::string LogFilePath();
  // Test-only: removes the hook, closes the file and forgets everything; the next call sets up again
  // (with the engine running then). See TestReset.h.
  static void ResetForTests();

 private:
  enum class Level { Plain, Debug, Warning, Error };
  struct State;
  static State& state();
  static void SetUp();
  // Sets up, then tells whether a line of this level is printed with the switches as they are.
  static bool Prints(Level level);
  static void Print(Level level, std::string_view line);
  template <class... Args>
  static void PrintFormatted(Level level, std::string_view format, const Args&... param) {
    if (!Prints(level)) return;
    std::string line;
    try {
      line = FormatComposite(format, param...);
    } catch (const FormatError&) {
      return;
    }
    Print(level, line);
  }
};

}  // namespace Tov
