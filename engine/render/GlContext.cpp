/*
 * Numbers contexts with a counter that is never reset, so after a destroy the next one gets 2, not
 * 1 again.
 */
#include "engine/render/GlContext.h"

namespace engine::gl {
namespace {
uint64_t g_lastGeneration = 0;
uint64_t g_liveGeneration = 0;
}  // namespace

void NotifyContextCreated() { g_liveGeneration = ++g_lastGeneration; }
void NotifyContextDestroyed() { g_liveGeneration = 0; }
bool ContextAlive() { return g_liveGeneration != 0; }
uint64_t ContextGeneration() { return g_liveGeneration; }

}  // namespace engine::gl
