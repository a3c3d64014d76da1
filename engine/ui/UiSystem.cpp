/*
 * Turns mouse and touch input into widget callbacks and runs the GUI pass that paints widgets and
 * calls OnGUI. PreUpdate feeds Press, Drag and Release, which share pointers_, a list with one
 * entry per pointer that is down; the component found at press time stays the target until
 * release. RunGuiPass is reached either from the renderer's post-render hook or from Render, and
 * renderHook_ decides which. The input system holds a callback into this object, which the
 * destructor clears.
 */
#include "engine/ui/UiSystem.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImGuiPainter.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/WidgetTree.h"

namespace engine {
namespace {

PointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

// Widget callbacks run inside a guard: a failing handler is logged and input goes on.
template <class Fn>
void Guarded(Fn&& fn) {
  // Catches everything, so the bookkeeping after a callback still runs and one failing widget does
  // not stop the others.
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  } catch (...) {
    Debug::LogError("unknown exception in a UI pointer handler");
  }
}

}  // namespace

UiSystem::UiSystem() : gui_(std::make_unique<ImmediateGui>()) {
  // The input system is added before this one (AddEngineSystems).
  if (InputSystem* input = Runtime::TryGet<InputSystem>())
    input->pointerOverOverlay = [this](Vector2 p, int) { return IsScreenPointOverUi(p); };
}

UiSystem::~UiSystem() {
  // The callback captures `this`, so it must not outlive this object.
  if (InputSystem* input = Runtime::TryGet<InputSystem>()) input->pointerOverOverlay = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Graphics

bool UiSystem::InitGraphics(SDL_Window* window, void* glContext, std::string* error) {
  // On failure no hook is installed, so Render goes on running the pass itself. The renderHook_
  // test below keeps a second call from adding a second hook.
  if (!gui_->InitGraphics(window, glContext, error)) return false;
  // Drawn after the cameras, inside the renderer's frame; without a renderer, in our own Render.
  if (Renderer* r = Runtime::TryGet<Renderer>(); r && renderHook_ == 0)
    renderHook_ = r->AddPostRenderHook([this] { RunGuiPass(); });
  return true;
}

void UiSystem::ShutdownGraphics() {
  // The hook goes first, so the renderer can no longer start a pass while the GUI's graphics are
  // being shut down. Zeroing the id hands the pass back to Render.
  if (renderHook_ != 0) {
    if (Renderer* r = Runtime::TryGet<Renderer>()) r->RemovePostRenderHook(renderHook_);
    renderHook_ = 0;
  }
  gui_->ShutdownGraphics();
}

bool UiSystem::graphicsReady() const { return gui_->graphicsReady(); }
void UiSystem::AddTextInput(const char* utf8) { gui_->AddTextInput(utf8); }
void UiSystem::OnSdlEvent(const SDL_Event& event) {
  if (event.type == SDL_TEXTINPUT) AddTextInput(event.text.text);
}

void UiSystem::RequireGuiGlyphs(std::string_view utf8) { gui_->RequireGuiGlyphs(utf8); }

void UiSystem::OnQuit() {
  // Systems still exist now; at destruction the renderer may already be gone.
  if (renderHook_ != 0) {
    if (Renderer* r = Runtime::TryGet<Renderer>()) r->RemovePostRenderHook(renderHook_);
    renderHook_ = 0;
  }
}

// ---------------------------------------------------------------------------------------------
// Queries

bool UiSystem::IsScreenPointOverUi(Vector2 p) const {
  // Widgets count only while an event system is current; immediate-mode windows are tested either
  // way.
  if (EventSystem::current() && UiRaycast::Raycast(p)) return true;
  return gui_->IsOverWindow(p);
}

bool UiSystem::IsPointerOverUi(int pointerId) const {
  // Any negative id means the mouse. A finger id that is not among the current touches gives
  // false.
  if (pointerId < 0) {
    Vector3 m = Input::mousePosition();
    return IsScreenPointOverUi({m.x, m.y});
  }
  for (const Touch& t : Input::touches())
    if (t.fingerId == pointerId) return IsScreenPointOverUi(t.position);
  return false;
}

// ---------------------------------------------------------------------------------------------
// Pointer routing

UiSystem::Pointer* UiSystem::Find(int id) {
  // The returned pointer points into pointers_, so it must not be used after an entry is added or
  // removed.
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
  return it == pointers_.end() ? nullptr : &*it;
}

void UiSystem::PreUpdate() {
  // Without an event system, presses in progress are cancelled rather than left hanging, so their
  // handlers still get OnPointerUp but no click.
  if (!EventSystem::current()) {
    CancelAll();
    return;
  }
  const std::vector<Touch>& touches = Input::touches();
  // Finger ids are 0 or more and the mouse is -1. A leftover finger entry keeps the mouse from
  // being read even when the touch list is already empty.
  bool touchPointers = std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.id >= 0; });
  if (!touches.empty() || touchPointers) {
    // Touches also drive the mouse button; taking both would press a widget twice.
    for (const Touch& t : touches) {
      switch (t.phase) {
        case TouchPhase::Began:
          Press(t.fingerId, t.position);
          break;
        case TouchPhase::Moved:
          Drag(t.fingerId, t.position);
          break;
        case TouchPhase::Stationary:
          break;
        case TouchPhase::Ended:
          Release(t.fingerId, t.position, false);
          break;
        case TouchPhase::Canceled:
          Release(t.fingerId, t.position, true);
          break;
      }
    }
    // A finger that vanished without an end (the source was reset) cancels its press.
    for (size_t i = pointers_.size(); i-- > 0;) {
      int id = pointers_[i].id;
      if (id >= 0 && std::none_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; }))
        Release(id, pointers_[i].lastPosition, true);
    }
    return;
  }
  Vector3 m3 = Input::mousePosition();
  Vector2 m{m3.x, m3.y};
  if (Input::GetMouseButtonDown(0))
    Press(-1, m);
  else if (Input::GetMouseButton(0))
    Drag(-1, m);
  // Tested apart from the press above, so a button that goes down and up within one frame gives
  // both a press and a release.
  if (Input::GetMouseButtonUp(0)) Release(-1, m, false);
}

void UiSystem::Press(int id, Vector2 position) {
  if (Find(id)) Release(id, position, true);  // a lost release: end the old press without a click
  GameObject* hit = UiRaycast::Raycast(position);
  Component* handler = hit ? UiRaycast::HandlerFor(*hit) : nullptr;
  // The entry is stored before the handler runs, and also when nothing was hit; such a press stays
  // without a target until its release, even if it is dragged over a widget.
  pointers_.push_back({id, Ref<Component>(handler), position, position});
  if (PointerHandler* h = AsHandler(handler)) {
    PointerEventData e{id, position, position, {}, hit};
    Guarded([&] { h->OnPointerDown(e); });
  }
}

void UiSystem::Drag(int id, Vector2 position) {
  Pointer* p = Find(id);
  // A pointer that has not moved sends no drag event.
  if (!p || position == p->lastPosition) return;
  Vector2 delta = position - p->lastPosition;
  p->lastPosition = position;
  // Copied out because the handler below can run arbitrary code; `p` is not touched after it.
  Vector2 pressPosition = p->pressPosition;
  if (PointerHandler* h = AsHandler(p->target.alive() ? p->target.get() : nullptr)) {
    // The event goes to the component that took the press, while its hit is whatever lies under
    // the pointer now, possibly another widget or null.
    PointerEventData e{id, position, pressPosition, delta, UiRaycast::Raycast(position)};
    Guarded([&] { h->OnDrag(e); });
  }
}

void UiSystem::Release(int id, Vector2 position, bool canceled) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
  if (it == pointers_.end()) return;
  // The entry is taken out before any handler runs, so callbacks never see a half-released pointer
  // and CancelAll's loop shrinks the list on each turn.
  Pointer p = std::move(*it);
  pointers_.erase(it);
  if (!p.target.alive()) return;
  GameObject* hit = UiRaycast::Raycast(position);
  PointerEventData e{id, position, p.pressPosition, position - p.lastPosition, hit};
  // The up event is sent for cancelled presses too, so a handler can undo its pressed state; the
  // click below is not.
  if (PointerHandler* h = AsHandler(p.target.get())) Guarded([&] { h->OnPointerUp(e); });
  // The up handler may have destroyed or moved things: look again.
  if (canceled || !p.target.alive()) return;
  hit = UiRaycast::Raycast(position);
  e.hit = hit;
  // A click needs the release point to lead to the same component, not the same graphic: pressing
  // a button's label and releasing on its background still clicks if both lead to that button.
  if (hit && UiRaycast::HandlerFor(*hit) == p.target.get())
    if (PointerHandler* h = AsHandler(p.target.get())) Guarded([&] { h->OnPointerClick(e); });
}

// Ends the newest press first. Release takes its arguments by value, so erasing the entry they
// came from does no harm.
void UiSystem::CancelAll() {
  while (!pointers_.empty()) Release(pointers_.back().id, pointers_.back().lastPosition, true);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void UiSystem::PaintWidgets(UiPainter& painter) const {
  WidgetTree tree = WidgetTree::Collect();
  std::vector<std::pair<Graphic*, Color>> tints;
  // Selectables do not paint; they name the graphics they tint, which may be other objects'
  // graphics, so all tints are gathered before painting starts.
  for (Selectable* s : tree.selectables) s->CollectTints(tints);
  std::unordered_map<const Graphic*, Color> tintOf;
  for (auto& [g, c] : tints) {
    auto [it, fresh] = tintOf.emplace(g, c);
    // A graphic named by several selectables gets their tints combined rather than the last one
    // winning.
    if (!fresh) it->second = Multiply(it->second, c);
  }
  for (const WidgetEntry& e : tree.graphics) {
    // Starts from white with the group's alpha, so a graphic without a tint still fades with its
    // CanvasGroup.
    Color tint{1, 1, 1, e.groupAlpha};
    if (auto it = tintOf.find(e.graphic); it != tintOf.end()) tint = Multiply(tint, it->second);
    Guarded([&] { e.graphic->Paint(painter, e.frame, tint); });
  }
}

void UiSystem::RunGuiPass() {
  Runtime* rt = Runtime::TryCurrent();
  if (!rt) return;
  uint64_t frame = rt->time().frameCount;
  // The hook and Render may both lead here; comparing the frame count keeps OnGUI from running
  // twice in a frame.
  if (frame == lastGuiFrame_) return;
  lastGuiFrame_ = frame;
  gui_->Frame([&] {
    if (gui_->graphicsReady()) {
      // Widgets are painted twice: first into the collector, then, once the fonts are prepared,
      // into the real painter. Paint must therefore give the same result when called again in the
      // same frame.
      GlyphCollector collector(gui_->fonts());
      PaintWidgets(collector);
      gui_->fonts().Prepare();
      // The background draw list lies behind ImGui windows, so immediate-mode windows cover the
      // widgets. The screen height is passed because ImGui counts y from the top, while painter
      // rectangles count it from the bottom.
      ImGuiPainter painter(*ImGui::GetBackgroundDrawList(), gui_->fonts(), gui_->textures(),
                           static_cast<float>(Screen::height()));
      PaintWidgets(painter);
    }
    if (!runOnGUI) return;
    rt->ForEachLiveGUIComponent([](Component& c) {
      // Caught per component, so one failing OnGUI does not keep the rest from running.
      try {
        c.OnGUI();
      } catch (const std::exception& e) {
        Debug::LogException(e);
        ImGui::ErrorCheckEndFrameRecover(nullptr);  // close what the failed OnGUI left open
      } catch (...) {
        Debug::LogError("unknown exception in OnGUI of " + c.gameObject().name());
        ImGui::ErrorCheckEndFrameRecover(nullptr);
      }
    });
  });
}

void UiSystem::Render() {
  if (renderHook_ == 0) RunGuiPass();
}

}  // namespace engine
