// The window's translation of SDL events into engine input and notifications, through SDL's own
// queue (events pushed as the system would deliver them).
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/GlContext.h"

namespace {

using namespace engine;

// Feeds hand-made SDL events through SDL's queue and checks what Window::PollEvents turns them
// into. The poll drains the queue into the InputSystem and the WindowEvents, and the tests call
// BeginFrame on the input before they query it. SetUp opens a headless 100 by 200 window with GL,
// and that size decides the expected coordinates below. A last test outside the fixture opens a
// window without GL.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window = Window::Open({.headless = true, .wantGL = true, .width = 100, .height = 200}, &error);
    // A skip in SetUp keeps the test body from running, so the bodies may dereference window
    // without a check.
    if (!window) GTEST_SKIP() << "no offscreen window: " << error;
  }
  // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it and a
  // negative value is an error.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // x and y are in SDL's window coordinates, with y growing downwards from the top edge.
  SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    e.button.windowID = SDL_GetWindowID(window->sdlWindow());
    return e;
  }

  // Members are destroyed in reverse order, so the runtime declared here outlives the window.
  Runtime rt{RuntimeConfig{}};
  std::unique_ptr<Window> window;
  InputSystem input;
  WindowEvents events;
};

TEST_F(WindowTest, OpensOffscreenWithAContextAndSetsTheScreenSize) {
  EXPECT_TRUE(window->hasGL());
  EXPECT_TRUE(gl::ContextAlive());
  EXPECT_EQ(window->size(), (Vector2Int{100, 200}));
  EXPECT_EQ(Screen::width(), 100);
  EXPECT_EQ(Screen::height(), 200);
  EXPECT_EQ(window->videoDriver(), "offscreen");
  window.reset();
  EXPECT_FALSE(gl::ContextAlive());
}

TEST_F(WindowTest, MouseGoesToBottomLeftPixelsAndTouchMiceAreIgnored) {
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 50));
  Push(Mouse(SDL_MOUSEBUTTONUP, 90, 0, SDL_TOUCH_MOUSEID));  // SDL's copy of a finger: not a mouse
  window->PollEvents(input, events);
  input.BeginFrame();
  EXPECT_TRUE(input.MouseButtonDown(0));
  // The window is 200 high, so SDL's y of 50 from the top becomes 200 - 50 = 150 from the bottom.
  EXPECT_EQ(input.mousePosition(), Vector2(10, 150));
  // A second frame without new events. Had the touch mouse's button-up been taken for a real one,
  // the button would no longer be held here.
  input.BeginFrame();
  EXPECT_TRUE(input.MouseButtonHeld(0));
}

TEST_F(WindowTest, KeysFingersAndWheel) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  Push(key);
  key.key.keysym.sym = SDLK_F3;
  Push(key);
  key.key.keysym.sym = SDLK_a;
  key.key.repeat = 1;  // auto-repeat is not a new press
  Push(key);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 77;
  // Finger positions are fractions of the window: 0.5 * 100 = 50 across, and 0.25 * 200 = 50 from
  // the top, which is 150 from the bottom.
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  Push(finger);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 2.0f;
  Push(wheel);
  window->PollEvents(input, events);
  input.BeginFrame();
  EXPECT_TRUE(input.KeyDown(KeyCode::Space));
  EXPECT_TRUE(input.KeyDown(KeyCode::F3));
  EXPECT_FALSE(input.KeyDown(KeyCode::A));
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].fingerId, 0);  // SDL's finger ids become 0, 1, ...
  EXPECT_EQ(input.touches()[0].position, Vector2(50, 150));
  EXPECT_EQ(input.wheel(), Vector2(0, 2));
}

TEST_F(WindowTest, FocusMinimiseAndQuitBecomeNotifications) {
  int seen = 0;
  int hook = window->AddEventHook([&](const SDL_Event&) { ++seen; });
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.windowID = SDL_GetWindowID(window->sdlWindow());
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(w);
  w.window.event = SDL_WINDOWEVENT_MINIMIZED;
  Push(w);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  window->PollEvents(input, events);
  EXPECT_TRUE(events.focusChanged);
  EXPECT_FALSE(events.focused);
  EXPECT_TRUE(events.pauseChanged);
  EXPECT_TRUE(events.paused);
  EXPECT_TRUE(events.quitRequested);
  // At least three, because SDL may have queued events of its own beside the pushed ones.
  EXPECT_GE(seen, 3);
  window->RemoveEventHook(hook);
  window->PollEvents(input, events);
  EXPECT_FALSE(events.quitRequested);  // reset by every poll
}

TEST(WindowWithoutGl, HeadlessWithoutGlKeepsOnlyTheSize) {
  Runtime rt{RuntimeConfig{}};
  auto window = Window::Open({.headless = true, .wantGL = false, .width = 320, .height = 640});
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->hasGL());
  EXPECT_EQ(window->sdlWindow(), nullptr);
  EXPECT_EQ(Screen::width(), 320);
  InputSystem input;
  WindowEvents events;
  window->PollEvents(input, events);
  // There is no SDL window to present here, so the call has to return without needing one.
  window->Swap();
  EXPECT_FALSE(events.quitRequested);
}

}  // namespace
