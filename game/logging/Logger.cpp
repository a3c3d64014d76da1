/*
 * Creates the log window on demand; while `logger` is alive, further calls change nothing.
 */
#include "game/logging/Logger.h"

#include "engine/core/GameObject.h"

namespace Utility {

void Logger::Log() {
  if (logger.alive()) return;
  engine::GameObject& go = engine::GameObject::Create("LoggerGUI");
  logger = engine::Ref<LoggerGUI>(&go.AddComponent<LoggerGUI>());
}

}  // namespace Utility
