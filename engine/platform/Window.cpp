/*
 * Opens the video subsystem, window and GL context in that order, and takes them down in reverse.
 * Each frame PollEvents drains the SDL queue, shows every event to the hooks, then either queues
 * it as engine input or records it in WindowEvents. Pointer positions are converted with width_
 * and height_, which UpdateSize keeps at the drawable size and passes on to Screen. A headless
 * window without GL never starts SDL, and polling or swapping it does nothing.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/render/GlContext.h"

namespace engine {
namespace {

static_assert(std::is_same_v<SDL_GLContext, void*>, "the header keeps the GL context as void*");
static_assert(std::is_same_v<SDL_FingerID, int64_t>, "the header keeps SDL finger ids as int64_t");

// Keys without a counterpart give nullopt, and PollEvents then queues nothing for them.
std::optional<KeyCode> TranslateKey(SDL_Keycode k) {
  // Printable keys share their ASCII values with our key codes.
  if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return static_cast<KeyCode>(k);
  switch (k) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    default:
      break;
  }
  // Maps by offset, so KeyCode must keep F1 to F12 consecutive: SDLK_F3 becomes F1 + 2.
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  return std::nullopt;
}

// SDL counts the middle button before the right one, while the engine has right as 1 and middle as
// 2. Other buttons give -1, which PollEvents skips.
int MouseButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  std::unique_ptr<Window> w(new Window());
  // When Create fails halfway, the unique_ptr destroys the object, and the destructor releases
  // just the parts that were made.
  if (!w->Create(options, error)) return nullptr;
  return w;
}

bool Window::Create(const WindowOptions& o, std::string* error) {
  headless_ = o.headless;
  mouseAsTouch_ = o.mouseAsTouch;
  width_ = std::max(1, o.width);
  height_ = std::max(1, o.height);
  // Returning before any SDL call leaves ownsVideo_ false, which is what keeps PollEvents and the
  // destructor away from SDL.
  if (o.headless && !o.wantGL) {
    // Nothing to open: the run only needs a screen size.
    Screen::SetSize(width_, height_);
    return true;
  }
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // A headless run never puts a window on a display, whatever the environment asks for.
  if (o.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // SIGINT and SIGTERM are the run's (QuitSignals), windowed or not.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // The error text is copied before the hint is reset, so that no later SDL call can replace it.
    std::string why = std::string("cannot start video: ") + SDL_GetError();
    if (o.headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return fail(why);
  }
  // Set as soon as the start succeeds, so that each failure further down still shuts the subsystem
  // down through the destructor.
  ownsVideo_ = true;
  // The driver is chosen by now; left in place, the override would force a later on-screen window
  // offscreen too.
  if (o.headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, o.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, o.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

  int w = width_, h = height_;
  if (!o.headless) {
    // A portrait phone screen rarely fits a desktop: shrink to the usable area, keeping the shape.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      // The 1.0 keeps a small window from being enlarged. For 1080x1920 on a usable 1920x1000, the
      // height decides: 0.9 * 1000 / 1920 = 0.46875, giving 506x900.
      double scale = std::min({1.0, 0.9 * usable.w / w, 0.9 * usable.h / h});
      w = std::max(1, static_cast<int>(std::lround(w * scale)));
      h = std::max(1, static_cast<int>(std::lround(h * scale)));
    }
  }
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (!o.headless) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
  context_ = SDL_GL_CreateContext(window_);
  if (!context_)
    return fail(std::string("cannot make an ") + (o.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
                " context: " + SDL_GetError());
  if (SDL_GL_MakeCurrent(window_, context_) != 0)
    return fail(std::string("cannot make the OpenGL context current: ") + SDL_GetError());
  gl::NotifyContextCreated();
  if (!o.headless) SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  // Replaces the requested size with the real drawable size, which differs after the shrinking
  // above or on a high-DPI screen.
  UpdateSize();
  return true;
}

Window::~Window() {
  // The GL side is told while the context still exists; then the context goes before its window,
  // and the window before the video subsystem.
  if (context_) {
    gl::NotifyContextDestroyed();
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::UpdateSize() {
  if (window_) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // A drawable reported as empty keeps the last good size, so width_ and height_ stay at least
    // 1.
    if (w > 0 && h > 0) {
      width_ = w;
      height_ = h;
    }
  }
  Screen::SetSize(width_, height_);
}

// Scales window points to drawable pixels and flips y to a bottom-left origin. With a 540x960
// window and a 1080x1920 drawable, (100, 60) becomes (200, 1800).
Vector2 Window::ToPixels(float x, float y) const {
  // SDL reports window points; the drawable may have more pixels (high-DPI screens).
  int ww = width_, wh = height_;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  float sx = ww > 0 ? static_cast<float>(width_) / ww : 1.0f;
  float sy = wh > 0 ? static_cast<float>(height_) / wh : 1.0f;
  return {x * sx, static_cast<float>(height_) - y * sy};
}

// Gives a finger the index it already holds, or with `allocate` the lowest free one: if fingers 0
// and 1 are down and 0 lifts, the next finger gets 0 while the other keeps 1.
int Window::FingerIndex(int64_t id, bool allocate) {
  auto it = fingers_.find(id);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  int index = 0;
  // The break skips the increment, so `index` is left on the first number that no finger holds.
  for (bool taken = true; taken; ++index) {
    taken = std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == index; });
    if (!taken) break;
  }
  fingers_[id] = index;
  return index;
}

int Window::AddEventHook(std::function<void(const SDL_Event&)> hook) {
  // Ids start at 1 and are not reused, so removing an old id cannot take out a newer hook.
  hooks_.emplace_back(++nextHook_, std::move(hook));
  return nextHook_;
}

void Window::RemoveEventHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const auto& h) { return h.first == id; }),
               hooks_.end());
}

void Window::PollEvents(InputSystem& input, WindowEvents& ev) {
  ev = {};
  if (!ownsVideo_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // A hook must not add or remove hooks while it runs, as that would invalidate the iterators of
    // this loop.
    for (auto& [id, hook] : hooks_) hook(e);
    switch (e.type) {
      case SDL_QUIT:
        ev.quitRequested = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        // Several changes in one poll collapse into the last: minimised and then restored reports
        // paused = false.
        ev.pauseChanged = true;
        ev.paused = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        ev.pauseChanged = true;
        ev.paused = false;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            ev.focusChanged = true;
            ev.focused = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            ev.focusChanged = true;
            ev.focused = false;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            ev.pauseChanged = true;
            ev.paused = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
            ev.pauseChanged = true;
            ev.paused = false;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The size is updated at once, so that pointer events later in the same queue are
            // converted with the new one.
            UpdateSize();
            ev.resized = true;
            break;
          case SDL_WINDOWEVENT_CLOSE:
            ev.quitRequested = true;
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
        Vector2 p = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        // Only a drag with the left button held counts as a moving finger; plain hovering still
        // moves the mouse.
        if (mouseAsTouch_ && (e.motion.state & SDL_BUTTON_LMASK))
          input.QueueTouch(0, p, TouchPhase::Moved);
        else
          input.QueueMouseMove(p);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = MouseButtonIndex(e.button.button);
        if (b < 0) break;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        Vector2 p = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (mouseAsTouch_ && b == 0) {
          // Finger 0 also drives mouse button 0 in the input system.
          input.QueueTouch(0, p, down ? TouchPhase::Began : TouchPhase::Ended);
        } else {
          // The move goes first so that the button change happens at the event's own position,
          // even if no motion event preceded it.
          input.QueueMouseMove(p);
          input.QueueMouseButton(b, down);
        }
        break;
      }
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // With flipped ("natural") scrolling SDL reports reversed values; the sign turns them
        // back.
        float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.QueueWheel({e.wheel.preciseX * sign, e.wheel.preciseY * sign});
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat is dropped, so a held key queues one press until its release.
        if (e.key.repeat) break;
        if (auto k = TranslateKey(e.key.keysym.sym)) input.QueueKey(*k, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions are fractions of the window, top-left origin.
        Vector2 p(e.tfinger.x * static_cast<float>(width_), (1.0f - e.tfinger.y) * static_cast<float>(height_));
        // Only a finger going down may claim an index. A motion or lift from an unknown finger
        // gets -1 and is ignored.
        int index = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (index < 0) break;
        TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
        input.QueueTouch(index, p, phase);
        // The index is freed only after its Ended touch is queued, ready for the next finger.
        if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
        break;
      }
      default:
        break;
    }
  }
}

void Window::Swap() {
  if (window_ && context_) SDL_GL_SwapWindow(window_);
}

}  // namespace engine
