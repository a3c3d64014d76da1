// Utility::LoggerGUI: an immediate-mode window over the game that lists every line of the platform
// log in its level's colour (a line's <color> tags colour their parts, game/logging/ColorTags.h),
// long lines wrapped at the window's edge, so that a tester can read the log on a device. Brought up by
// Utility::Logger::Log(); nothing in normal play does so.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

namespace Utility {

class LoggerGUI : public engine::Component {
 public:
  struct Log {
    std::string Message;
    std::string StackTrace;
    engine::LogType LogType = engine::LogType::Log;
  };

  std::vector<Log> logs;  // arrival order, unbounded until cleared
  engine::Vector2 scrollPosition;
  bool visible = false;
  bool collapse = false;
  // Text colour per log type, indexed by engine::LogType.
  std::array<engine::Color, 5> logGuis{
      engine::Color::red(),             // Error
      engine::Color{0.8f, 0.8f, 0.8f},  // Assert
      engine::Color::yellow(),          // Warning
      engine::Color::white(),           // Log
      engine::Color::red(),             // Exception
  };
  std::string buttonString = "打开";
  std::string clearString = "清空";
  std::string collapseString = "合并信息";

  engine::Color ColorOf(engine::LogType type) const { return logGuis[static_cast<size_t>(type)]; }
  // The entries the list draws, in order: with collapse on, one that repeats the message just
  // before it is left out.
  std::vector<const Log*> VisibleLogs() const;

  // What the toolbar's buttons do.
  void PressShowButton();
  void PressClearButton() { logs.clear(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnGUI() override;

 private:
  int m_hook = 0;
};

}  // namespace Utility
