// UiSystem: the widget UI of a runtime. It routes presses and releases of the mouse and of every
// touch to widgets (pointer phase, before components' Update), and runs the GUI pass in the Render
// phase after the 3D pass: the retained widgets of every canvas are drawn with Dear ImGui, then
// every live component's OnGUI runs inside the same ImGui frame, so game code may call ImGui
// directly there. Headless (no GL context) layout, hit testing, events and OnGUI all run; nothing
// is drawn.
//
// A system of the runtime (see AddEngineSystems). The platform, once its window's GL context is
// current and the renderer uses OpenGL:
//     Runtime::Get<UiSystem>().InitGraphics(window, glContext);  // draws from the renderer's post-render hook
//     ... frames ...
//     Runtime::Get<UiSystem>().ShutdownGraphics();               // before the GL context is deleted
// and forwards the window's SDL events (typed text) with OnSdlEvent.
//
// Presses: a press that begins over a widget (see EventSystem) belongs to the UI for its whole
// length: the widget's handler gets it, and world pointer events over colliders must skip it.
// The physics module cannot see this module; IsPointerOverUi / IsScreenPointOverUi are the query it
// needs, handed to it through the input module.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/math/Vector.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Component;
class ImmediateGui;
class UiPainter;

class UiSystem final : public System {
 public:
  UiSystem();
  ~UiSystem() override;

  // --- graphics
  bool InitGraphics(SDL_Window* window, void* glContext, std::string* error = nullptr);
  void ShutdownGraphics();
  bool graphicsReady() const;
  // Text typed into the window, for immediate-mode text fields.
  void AddTextInput(const char* utf8);
  // For the window's event hook: takes the SDL events the GUI needs (typed text).
  void OnSdlEvent(const SDL_Event& event);
  // Characters immediate-mode code will show beyond the common Chinese set.
  void RequireGuiGlyphs(std::string_view utf8);
  // Run components' OnGUI in the GUI pass (on by default).
  bool runOnGUI = true;

  // --- queries
  // A press here belongs to the UI: a widget is hit (while an event system is enabled) or an
  // immediate-mode window lies under the point. Pixels, origin bottom-left.
  bool IsScreenPointOverUi(Vector2 screenPoint) const;
  // The same for a pointer: -1 the mouse, else a finger id that is down now.
  bool IsPointerOverUi(int pointerId) const;

  // Draws every canvas through `painter` (the GUI pass uses the ImGui painter; tests may record).
  void PaintWidgets(UiPainter& painter) const;
  // The GUI pass of this frame (once per frame; the renderer's hook or Render calls it).
  void RunGuiPass();
  ImmediateGui& gui() { return *gui_; }

  void PreUpdate() override;
  void Render() override;
  void OnQuit() override;

 private:
  struct Pointer {
    int id;
    Ref<Component> target;  // the handler that got the press, or empty (the press hit no handler)
    Vector2 pressPosition;
    Vector2 lastPosition;
  };
  void Press(int id, Vector2 position);
  void Drag(int id, Vector2 position);
  void Release(int id, Vector2 position, bool canceled);
  void CancelAll();
  Pointer* Find(int id);

  std::unique_ptr<ImmediateGui> gui_;
  std::vector<Pointer> pointers_;
  int renderHook_ = 0;
  uint64_t lastGuiFrame_ = 0;
};

}  // namespace engine
