/*
 * Keeps the screen size on the running runtime; without one, reads give 1080 by 1920 and writes
 * are dropped. Stored sizes are at least 1.
 */
#include "engine/core/Screen.h"

#include "engine/core/Runtime.h"

namespace engine {

int Screen::width() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->screenWidth : 1080;
}
int Screen::height() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->screenHeight : 1920;
}
void Screen::SetSize(int w, int h) {
  if (Runtime* rt = Runtime::TryCurrent()) {
    rt->screenWidth = w > 0 ? w : 1;
    rt->screenHeight = h > 0 ? h : 1;
  }
}

}  // namespace engine
