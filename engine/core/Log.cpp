#include "engine/core/Log.h"

#include <dlfcn.h>

#include <boost/stacktrace.hpp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct HookEntry {
  int id;
  Debug::Hook hook;
  bool running = false;
};

// A line that a source may send frame after frame (a full crowd) would bury everything else; sent
// through WriteRepeating it is written once and its repeats are counted until another line comes.
struct RepeatState {
  bool active = false;
  LogType type = LogType::Log;
  std::string message;
  long repeats = 0;
};

struct LogState {
  std::vector<HookEntry> hooks;
  int nextId = 0;
  bool echo = true;
  RepeatState repeat;
  bool flushingRepeats = false;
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

// Frames are kept raw, as module and offset: resolving names and source lines reads the debug
// information, which costs tens of milliseconds on the first warning of a process. The offsets are
// stable across runs of the same build, so scripts/symbolize-log resolves a written log later.
std::string Debug::StackTrace(int skipFrames) {
  constexpr int kMaxFrames = 32;
  std::string out;
  char line[512];
  const boost::stacktrace::stacktrace trace(static_cast<std::size_t>(skipFrames) + 1, kMaxFrames);
  for (const auto& frame : trace) {
    const auto address = reinterpret_cast<std::uintptr_t>(frame.address());
    Dl_info info{};
    if (dladdr(frame.address(), &info) != 0 && info.dli_fname != nullptr) {
      const char* slash = std::strrchr(info.dli_fname, '/');
      const char* module = slash ? slash + 1 : info.dli_fname;
      const auto base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
      std::snprintf(line, sizeof line, "  at %s+0x%jx\n", module, static_cast<std::uintmax_t>(address - base));
    } else {
      std::snprintf(line, sizeof line, "  at 0x%jx\n", static_cast<std::uintmax_t>(address));
    }
    out += line;
  }
  return out;
}

void Debug::FlushRepeats() {
  LogState& s = State();
  if (s.flushingRepeats) return;
  const RepeatState done = std::exchange(s.repeat, RepeatState{});
  if (done.repeats == 0) return;
  s.flushingRepeats = true;
  Write(done.type, "(repeated " + std::to_string(done.repeats) + " more times) " + done.message);
  s.flushingRepeats = false;
}

void Debug::WriteRepeating(LogType type, std::string_view message) {
  LogState& s = State();
  RepeatState& r = s.repeat;
  if (r.active && type == r.type && message == r.message) {
    ++r.repeats;
    return;
  }
  Write(type, message);
  s.repeat = RepeatState{true, type, std::string(message), 0};
}

void Debug::Write(LogType type, std::string_view message) {
  LogState& s = State();
  // Any other line ends a run of repeats: its count is written first, so the log keeps its order.
  FlushRepeats();
  std::string msg(message);
  std::string stack = type == LogType::Log ? std::string() : StackTrace(1);  // from Write's caller on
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
