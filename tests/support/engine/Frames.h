// Frame stepping for tests that drive a runtime themselves.
#pragma once
#include <functional>

#include "engine/core/Runtime.h"

namespace test_support {

inline void Frames(engine::Runtime& runtime, int n) {
  for (int i = 0; i < n; ++i) runtime.Frame();
}

// Runs frames until `done` holds or `limit` frames have passed; true when it held.
inline bool RunUntil(engine::Runtime& runtime, const std::function<bool()>& done, int limit = 600) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    runtime.Frame();
  }
  return done();
}

}  // namespace test_support
