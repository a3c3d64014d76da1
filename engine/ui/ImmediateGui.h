// ImmediateGui: the Dear ImGui context of a runtime and, once a GL context exists, its OpenGL
// backend. Every frame it feeds ImGui from the engine's input (the same mouse, touches and keys the
// game sees, so input scripts and bots reach immediate-mode windows too), runs one ImGui frame
// around the caller's drawing and, with graphics, renders it into the current framebuffer.
// Headless it still runs the frames (with ImGui's built-in font) so OnGUI code behaves the same;
// nothing is drawn.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/ui/SpriteTextures.h"
#include "engine/ui/UiFonts.h"

struct ImGuiContext;
struct SDL_Window;

namespace engine {

class ImmediateGui {
 public:
  ImmediateGui();
  ~ImmediateGui();
  ImmediateGui(const ImmediateGui&) = delete;
  ImmediateGui& operator=(const ImmediateGui&) = delete;

  // The GL context of `window` must be current. False with `error` when the backend cannot start.
  bool InitGraphics(SDL_Window* window, void* glContext, std::string* error);
  // GL objects are deleted only while the context they were made in is alive.
  void ShutdownGraphics();
  bool graphicsReady() const { return graphics_; }

  // One ImGui frame: input, NewFrame, body(), end-of-frame recovery, Render and (with graphics) draw.
  void Frame(const std::function<void()>& body);

  void AddTextInput(const char* utf8);
  void RequireGuiGlyphs(std::string_view utf8);
  // An immediate-mode window of the last frame lies under the screen point (origin bottom-left).
  bool IsOverWindow(Vector2 screenPoint) const;

  UiFonts& fonts() { return fonts_; }
  SpriteTextures& textures() { return textures_; }
  ImGuiContext* context() const { return context_; }
  // Pixel size of the immediate-mode font; 0 picks one from the screen size when graphics start.
  float guiFontPixels = 0;

 private:
  void FeedInput();
  void RebuildGuiFont();

  ImGuiContext* context_ = nullptr;
  UiFonts fonts_;
  SpriteTextures textures_;
  SDL_Window* window_ = nullptr;
  bool graphics_ = false;
  bool guiFontDirty_ = false;
};

}  // namespace engine
