// Every line the engine logs while it lives (message, stack, type), in order, with the console
// echo off so that a test's output holds only its failures.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace test_support {

class LogCapture {
 public:
  struct Line {
    std::string message;
    std::string stack;
    engine::LogType type;
  };

  LogCapture() {
    engine::Debug::SetConsoleEcho(false);
    hook_ = engine::Debug::AddHook([this](const std::string& message, const std::string& stack, engine::LogType type) {
      lines_.push_back({message, stack, type});
    });
  }
  ~LogCapture() {
    engine::Debug::RemoveHook(hook_);
    engine::Debug::SetConsoleEcho(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  std::vector<Line>::const_iterator begin() const { return lines_.begin(); }
  std::vector<Line>::const_iterator end() const { return lines_.end(); }
  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  const Line& operator[](std::size_t i) const { return lines_[i]; }
  const Line& back() const { return lines_.back(); }
  void clear() { lines_.clear(); }

  // The lines whose message contains `part`, in order.
  std::vector<Line> Matching(const std::string& part) const {
    std::vector<Line> found;
    for (const Line& line : lines_)
      if (line.message.find(part) != std::string::npos) found.push_back(line);
    return found;
  }
  int Count(const std::string& part) const { return static_cast<int>(Matching(part).size()); }
  bool Contains(const std::string& part) const { return Count(part) > 0; }
  int CountOfType(engine::LogType type) const {
    int n = 0;
    for (const Line& line : lines_)
      if (line.type == type) ++n;
    return n;
  }

 private:
  int hook_ = 0;
  std::vector<Line> lines_;
};

}  // namespace test_support
