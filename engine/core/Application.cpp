/*
 * Answers from the current runtime, looked up on each call. The paths and the frame rate go
 * through Runtime::Current and so need a runtime, while the other calls use TryCurrent and have a
 * fixed outcome without one.
 */
#include "engine/core/Application.h"

#include "engine/core/Runtime.h"

namespace engine {

const std::string& Application::persistentDataPath() { return Runtime::Current().config().dataDir; }
const std::string& Application::assetsPath() { return Runtime::Current().config().assetsDir; }
int Application::targetFrameRate() { return Runtime::Current().targetFrameRate; }
void Application::set_targetFrameRate(int fps) { Runtime::Current().targetFrameRate = fps; }
bool Application::isDevelopmentRun() {
  Runtime* rt = Runtime::TryCurrent();
  return rt && rt->config().developmentRun;
}
bool Application::isHeadless() {
  Runtime* rt = Runtime::TryCurrent();
  return !rt || rt->config().headless;
}
bool Application::isPlaying() { return Runtime::TryCurrent() != nullptr; }
bool Application::isQuitting() {
  Runtime* rt = Runtime::TryCurrent();
  // Without a runtime this is true while isPlaying is false, so code that runs after teardown sees
  // the run as ending.
  return !rt || rt->isQuitting();
}
bool Application::isFocused() {
  Runtime* rt = Runtime::TryCurrent();
  return rt && rt->focused();
}
void Application::Quit(int exitCode) {
  if (Runtime* rt = Runtime::TryCurrent()) rt->RequestQuit(exitCode);
}

}  // namespace engine
