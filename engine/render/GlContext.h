// Which OpenGL context is current, as far as the render module is concerned. The window that makes a
// context says so here; GPU resources remember the generation they were made in and skip their GL
// deletes once that context has been destroyed (static meshes outlive windows in tests and tools).
#pragma once
#include <cstdint>

namespace engine::gl {

// A fresh context is current on this thread (called by the window right after creating it).
void NotifyContextCreated();
// The current context is about to be destroyed (called by the window before deleting it).
void NotifyContextDestroyed();
bool ContextAlive();
// 0 while no context is alive; otherwise a number unique to the live context.
uint64_t ContextGeneration();

}  // namespace engine::gl
