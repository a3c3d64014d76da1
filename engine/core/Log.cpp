#include "engine/core/Log.h"

#include <boost/stacktrace.hpp>
#include <cstdio>
#include <sstream>
#include <vector>

namespace engine {
namespace {

struct HookEntry {
  int id;
  Debug::Hook hook;
  bool running = false;
};

struct LogState {
  std::vector<HookEntry> hooks;
  int nextId = 0;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* ToString(LogType type) {
  switch (type) {
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Warning:
      return "Warning";
    case LogType::Log:
      return "Log";
    case LogType::Exception:
      return "Exception";
  }
  return "Log";
}

std::string Debug::StackTrace(int skipFrames) {
  std::ostringstream out;
  auto trace = boost::stacktrace::stacktrace();
  int index = 0;
  for (const auto& frame : trace) {
    if (index++ < skipFrames + 1) continue;
    std::string name = frame.name();
    if (name.empty()) continue;
    out << name;
    if (!frame.source_file().empty()) out << " (at " << frame.source_file() << ":" << frame.source_line() << ")";
    out << "\n";
  }
  return out.str();
}

void Debug::Write(LogType type, std::string_view message) {
  LogState& s = State();
  std::string msg(message);
  std::string stack = type == LogType::Log ? std::string() : StackTrace(2);
  if (s.echo) {
    FILE* out = type == LogType::Log ? stdout : stderr;
    std::fwrite(msg.data(), 1, msg.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
  }
  // Hooks may be added or removed by a hook; walk by id.
  std::vector<int> ids;
  for (auto& h : s.hooks) ids.push_back(h.id);
  for (int id : ids) {
    for (auto& h : s.hooks) {
      if (h.id != id || h.running) continue;
      h.running = true;
      Hook hook = h.hook;  // the entry may move if a hook adds another
      try {
        hook(msg, stack, type);
      } catch (...) {
        // A failing hook must not take the log down with it.
      }
      for (auto& again : s.hooks)
        if (again.id == id) again.running = false;
      break;
    }
  }
}

void Debug::Log(std::string_view m) { Write(LogType::Log, m); }
void Debug::LogWarning(std::string_view m) { Write(LogType::Warning, m); }
void Debug::LogError(std::string_view m) { Write(LogType::Error, m); }
void Debug::LogAssertion(std::string_view m) { Write(LogType::Assert, m); }
void Debug::LogException(const std::exception& e) { Write(LogType::Exception, e.what()); }

int Debug::AddHook(Hook hook) {
  LogState& s = State();
  int id = ++s.nextId;
  s.hooks.push_back({id, std::move(hook)});
  return id;
}

void Debug::RemoveHook(int id) {
  auto& hooks = State().hooks;
  for (auto it = hooks.begin(); it != hooks.end(); ++it)
    if (it->id == id) {
      hooks.erase(it);
      return;
    }
}

void Debug::SetConsoleEcho(bool on) { State().echo = on; }

}  // namespace engine
