// Window: the game's SDL window with an OpenGL 3.3 core context, an offscreen GL context (SDL's
// offscreen video driver, EGL, no display needed), or nothing at all for runs that draw nothing.
// It turns SDL events into engine input (pixels, origin bottom-left; fingers as touches) and window
// notifications, and keeps engine::Screen at the drawable size.
//
// Typical use by the platform:
//   std::string error;
//   auto window = Window::Open({.headless = false, .wantGL = true, .width = 540, .height = 960}, &error);
//   if (!window) window = Window::Open({.headless = true, .wantGL = true, ...}, &error);  // or none
//   ... each frame: window->PollEvents(input, events); runtime.Frame(); window->Swap();
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector.h"

// SDL stays behind this header: only the window's source and the GUI glue need it.
struct SDL_Window;
union SDL_Event;

namespace engine {

class InputSystem;

struct WindowOptions {
  // true: no window on screen. With wantGL an offscreen context is made (or Open fails); without it
  // Open gives a window object that only keeps the screen size and never draws.
  bool headless = false;
  bool wantGL = true;
  int width = 1080;
  int height = 1920;
  std::string title = "Block Rescue";
  bool vsync = true;  // on-screen windows only
  // The left mouse button also plays finger 0 (a phone's touch), for desktop testing of touch code.
  bool mouseAsTouch = false;
  // An OpenGL ES 3.0 context instead of desktop GL 3.3 core: what phones and browsers give.
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
  bool gles = true;
#else
  bool gles = false;
#endif
};

// What happened to the window during one PollEvents.
struct WindowEvents {
  bool quitRequested = false;
  bool focusChanged = false;
  bool focused = true;  // valid when focusChanged
  bool pauseChanged = false;
  bool paused = false;  // minimised / sent to the background; valid when pauseChanged
  bool resized = false;
};

class Window {
 public:
  // Null with the reason in `error` when the window or context cannot be made (no display, no GL).
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drains SDL's queue: input goes to `input`, window notifications into `events` (which this call
  // resets first). Every event is shown to the event hooks first.
  void PollEvents(InputSystem& input, WindowEvents& events);
  void Swap();

  // Drawable size in pixels (what engine::Screen reports).
  Vector2Int size() const { return {width_, height_}; }
  bool hasGL() const { return context_ != nullptr; }
  bool headless() const { return headless_; }
  bool onScreen() const { return window_ != nullptr && !headless_; }
  // The video driver SDL picked ("x11", "wayland", "offscreen"), empty without SDL.
  const std::string& videoDriver() const { return driver_; }

  // For the GUI backends (Dear ImGui's SDL2 and OpenGL3 glue).
  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }  // an SDL_GLContext
  // Sees every SDL event before it is translated; returns an id for RemoveEventHook.
  int AddEventHook(std::function<void(const SDL_Event&)> hook);
  void RemoveEventHook(int id);

 private:
  Window() = default;
  bool Create(const WindowOptions& options, std::string* error);
  void UpdateSize();
  Vector2 ToPixels(float windowX, float windowY) const;
  int FingerIndex(int64_t sdlFinger, bool allocate);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool ownsVideo_ = false;
  bool headless_ = false;
  bool mouseAsTouch_ = false;
  std::string driver_;
  int width_ = 1, height_ = 1;
  std::vector<std::pair<int, std::function<void(const SDL_Event&)>>> hooks_;
  int nextHook_ = 0;
  std::unordered_map<int64_t, int> fingers_;  // SDL finger -> our finger index (lowest free)
};

}  // namespace engine
