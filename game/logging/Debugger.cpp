/*
 * Filters and stamps the game's lines on their way to the platform log, and collects what that log
 * reports back. Print hands a stamped line to engine::Debug; the hook installed by Start runs
 * LogCallBack, which feeds the console, the file, the listener and the history. A line dropped by
 * the switches therefore reaches none of them. The switches, file and hook id live in one static
 * State, which SetUp fills on first use.
 */
#include "game/logging/Debugger.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

#include "game/logging/CmdLogger.h"
#include "game/logging/ConsoleMgr.h"
#include "game/logging/FileLogger.h"
#include "game/singletons/TestReset.h"

namespace Tov {
namespace {

// After the singletons' resets: they may still log on their way out.
[[maybe_unused]] const bool resetRegistered = (TestReset::RegisterLast([] {
                                                 Debugger::ResetForTests();
                                                 // ResetForTests leaves this flag alone, though
                                                 // LogCallBack raises it, so it is lowered here.
                                                 ConsoleMgr::IsOpen = false;
                                               }),
                                               true);

}  // namespace

struct Debugger::State {
  bool setUp = false;
  std::unique_ptr<FileLogger> fileLogger;
  bool isStart = false;
  bool isDebug = true;
  bool logSwitch = false;
  int hookId = 0;
};

Debugger::State& Debugger::state() {
  static State s;
  return s;
}

void Debugger::SetUp() {
  State& s = state();
  if (s.setUp) return;
  // Set before Start, which calls SetUp again; otherwise the two would recurse without end.
  s.setUp = true;
  s.fileLogger = std::make_unique<FileLogger>();
  Start();
}

bool Debugger::Prints(Level level) {
  SetUp();
  const State& s = state();
  switch (level) {
    case Level::Plain:
    case Level::Warning:
      return s.logSwitch;
    case Level::Debug:
      return s.isDebug;
    case Level::Error:
      return true;
  }
  return false;
}

std::string Debugger::Stamp(std::string_view line) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The remainder is the part below a second: 1700000012345 ms gives 345, printed as ".345".
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d.%03d]: ", local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(millis));
  std::string out(stamp);
  out += line;
  return out;
}

void Debugger::Print(Level level, std::string_view line) {
  // PrintFormatted has asked already, to spare formatting a dropped line; the plain string
  // overloads are filtered only here.
  if (!Prints(level)) return;
  const std::string stamped = Stamp(line);
  switch (level) {
    case Level::Plain:
    case Level::Debug:
      engine::Debug::Log(stamped);
      break;
    case Level::Warning:
      engine::Debug::LogWarning(stamped);
      break;
    case Level::Error:
      engine::Debug::LogError(stamped);
      break;
  }
}

void Debugger::LogException(const std::exception& e) {
  SetUp();
  engine::Debug::LogException(e);
}

void Debugger::LogWithTime(std::string_view str, engine::LogType type) {
  switch (type) {
    case engine::LogType::Error:
    case engine::LogType::Exception:
      LogError(str);
      break;
    case engine::LogType::Assert:
    case engine::LogType::Warning:
      LogWarning(str);
      break;
    case engine::LogType::Log:
      Log(str);
      break;
  }
}

void Debugger::Start() {
  SetUp();
  State& s = state();
  if (s.isStart) return;
  // Installed before the start line is logged, so that line also passes through the hook when the
  // log switch is on.
  s.hookId = engine::Debug::AddHook(
      [](const std::string& str, const std::string& stack, engine::LogType type) { LogCallBack(str, stack, type); });
  s.isStart = true;
  Log("Debugger start");
}

void Debugger::ShutDown() {
  SetUp();
  State& s = state();
  s.isStart = false;
  // From here on lines no longer reach LogCallBack, so the closing line below can go to the
  // platform log but not to the file. setUp stays true, so later calls do not reopen the file.
  engine::Debug::RemoveHook(s.hookId);
  s.hookId = 0;
  Log("Debugger ShutDown");
  if (s.fileLogger) s.fileLogger->ShutDown();
}

void Debugger::LogCallBack(const std::string& str, const std::string& stack, engine::LogType type) {
  SetUp();
  State& s = state();
  CmdLogger::Log(str, type);
  if (s.fileLogger) s.fileLogger->Write(str);
  // Points at either the parameter or threadStack without copying, so threadStack must stay
  // untouched until the listener has returned.
  const std::string* reported = &stack;
  if (type != engine::LogType::Log) {
    // Only errors and exceptions raise the flag, and not when their text contains "java"; asserts
    // and warnings still get their stack written below.
    if ((type == engine::LogType::Error || type == engine::LogType::Exception) && str.find("java") == std::string::npos)
      ConsoleMgr::IsOpen = true;
    if (!threadStack.empty()) reported = &threadStack;
    CmdLogger::Log(*reported, type);
    if (s.fileLogger) s.fileLogger->Write(*reported);
  }
  if (OnLogCallBack) {
    // A failing listener must not leave the stack override or the history behind.
    try {
      OnLogCallBack(str, *reported, type);
    } catch (...) {
    }
  }
  threadStack.clear();
  // Makes room first, so the history never exceeds its limit: with 16 lines held, the oldest goes
  // before the new one is added.
  if (history.size() >= kHistoryLines) history.erase(history.begin());
  history.push_back(str);
}

void Debugger::GetHistory(std::string& sb) {
  SetUp();
  for (const std::string& line : history) {
    sb += line;
    sb += '\n';
  }
}

void Debugger::SetSwitches(bool isDebug, bool logSwitch) {
  SetUp();
  state().isDebug = isDebug;
  state().logSwitch = logSwitch;
}

std::string Debugger::LogFilePath() {
  SetUp();
  const State& s = state();
  return s.fileLogger ? s.fileLogger->path() : std::string();
}

void Debugger::ResetForTests() {
  // Uses state() without SetUp, so a reset does not itself create a file or install a hook.
  State& s = state();
  if (s.isStart) engine::Debug::RemoveHook(s.hookId);
  s.fileLogger.reset();
  s = State{};
  threadStack.clear();
  history.clear();
  OnLogCallBack = [](const std::string&, const std::string&, engine::LogType) {};
}

}  // namespace Tov
