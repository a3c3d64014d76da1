#include "engine/ui/ImmediateGui.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/GlContext.h"

namespace engine {
namespace {

// Keeps the caller's ImGui context current for the scope (several runtimes may live in turn).
class ContextScope {
 public:
  explicit ContextScope(ImGuiContext* ctx) : previous_(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(ctx); }
  ~ContextScope() { ImGui::SetCurrentContext(previous_); }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  ImGuiContext* previous_;
};

void LogRecovery(void*, const char* fmt, ...) {
  char buffer[256];
  va_list args;
  va_start(args, fmt);
  vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  Debug::LogError(std::string("OnGUI: ") + buffer);
}

struct KeyMapping {
  ImGuiKey imgui;
  KeyCode key;
};
constexpr KeyMapping kKeys[] = {
    {ImGuiKey_Tab, KeyCode::Tab},
    {ImGuiKey_LeftArrow, KeyCode::LeftArrow},
    {ImGuiKey_RightArrow, KeyCode::RightArrow},
    {ImGuiKey_UpArrow, KeyCode::UpArrow},
    {ImGuiKey_DownArrow, KeyCode::DownArrow},
    {ImGuiKey_Delete, KeyCode::Delete},
    {ImGuiKey_Backspace, KeyCode::Backspace},
    {ImGuiKey_Space, KeyCode::Space},
    {ImGuiKey_Enter, KeyCode::Return},
    {ImGuiKey_Escape, KeyCode::Escape},
    {ImGuiKey_A, KeyCode::A},
    {ImGuiKey_C, KeyCode::C},
    {ImGuiKey_V, KeyCode::V},
    {ImGuiKey_X, KeyCode::X},
    {ImGuiKey_Y, KeyCode::Y},
    {ImGuiKey_Z, KeyCode::Z},
};

}  // namespace

ImmediateGui::ImmediateGui() {
  ContextScope scope(nullptr);
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the game
  io.LogFilename = nullptr;
  for (const KeyMapping& k : kKeys) io.KeyMap[k.imgui] = static_cast<int>(k.key);
  // Headless: the small built-in font is enough to lay windows out.
  io.Fonts->AddFontDefault();
  io.Fonts->Build();
}

ImmediateGui::~ImmediateGui() {
  ShutdownGraphics();
  ImGui::DestroyContext(context_);
}

bool ImmediateGui::InitGraphics(SDL_Window* window, void* glContext, std::string* error) {
  ContextScope scope(context_);
  if (graphics_) return true;
  if (window && glContext && SDL_GL_GetCurrentContext() != glContext) SDL_GL_MakeCurrent(window, glContext);
  if (!gl::ContextAlive()) gl::NotifyContextCreated();
  window_ = window;
  const char* glsl = epoxy_is_desktop_gl() ? "#version 330" : "#version 300 es";
  if (!ImGui_ImplOpenGL3_Init(glsl)) {
    if (error) *error = "the ImGui OpenGL backend did not start";
    return false;
  }
  graphics_ = true;
  RebuildGuiFont();
  return true;
}

void ImmediateGui::ShutdownGraphics() {
  if (!graphics_) return;
  ContextScope scope(context_);
  // With the context gone the backend's deletes reach no context and do nothing; its memory is freed.
  ImGui_ImplOpenGL3_Shutdown();
  textures_.Clear();
  fonts_.ReleaseTextures();
  graphics_ = false;
  window_ = nullptr;
}

void ImmediateGui::RebuildGuiFont() {
  ImGuiIO& io = ImGui::GetIO();
  float px = guiFontPixels;
  if (px <= 0) {
    float k = std::min(static_cast<float>(Screen::width()) / 540.0f, static_cast<float>(Screen::height()) / 960.0f);
    px = std::round(18.0f * std::clamp(k, 1.0f, 3.0f));
  }
  fonts_.BuildGuiFont(*io.Fonts, px);
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
  // Uploaded: the atlas's own copies (an alpha and an RGBA image of the common CJK set, 5 MB at the
  // default size) are not needed again; a texture made anew rebuilds them.
  io.Fonts->ClearTexData();
  guiFontDirty_ = false;
}

void ImmediateGui::AddTextInput(const char* utf8) {
  ContextScope scope(context_);
  ImGui::GetIO().AddInputCharactersUTF8(utf8);
  RequireGuiGlyphs(utf8);
}

void ImmediateGui::RequireGuiGlyphs(std::string_view utf8) {
  if (fonts_.RequireGuiGlyphs(utf8)) guiFontDirty_ = true;
}

void ImmediateGui::FeedInput() {
  ImGuiIO& io = ImGui::GetIO();
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  io.DisplaySize = ImVec2(w, h);
  io.DisplayFramebufferScale = ImVec2(1, 1);
  if (window_) {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    if (dw > 0 && dh > 0) io.DisplayFramebufferScale = ImVec2(static_cast<float>(dw) / w, static_cast<float>(dh) / h);
  }
  io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);
  Vector3 m = Input::mousePosition();
  io.MousePos = ImVec2(m.x, h - m.y);
  for (int b = 0; b < 3; ++b) io.MouseDown[b] = Input::GetMouseButton(b);
  Vector2 wheel = Input::mouseScrollDelta();
  io.MouseWheel = wheel.y;
  io.MouseWheelH = wheel.x;
  for (const KeyMapping& k : kKeys) io.KeysDown[static_cast<int>(k.key)] = Input::GetKey(k.key);
  io.KeyCtrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
  io.KeyShift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
}

void ImmediateGui::Frame(const std::function<void()>& body) {
  ContextScope scope(context_);
  if (graphics_ && guiFontDirty_) RebuildGuiFont();
  FeedInput();
  if (graphics_) ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  body();
  ImGui::ErrorCheckEndFrameRecover(LogRecovery);
  ImGui::Render();
  if (graphics_ && gl::ContextAlive()) {
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Debian's prebuilt backend asks a GLES context for desktop-only state (polygon mode, primitive
    // restart): harmless errors, dropped so that they are not taken for the renderer's.
    if (!epoxy_is_desktop_gl())
      while (glGetError() != GL_NO_ERROR) {
      }
  }
}

bool ImmediateGui::IsOverWindow(Vector2 p) const {
  ImGuiContext& g = *context_;
  ImVec2 q(p.x, static_cast<float>(Screen::height()) - p.y);
  for (ImGuiWindow* window : g.Windows) {
    if (!window->Active || window->Hidden || (window->Flags & ImGuiWindowFlags_NoMouseInputs)) continue;
    if (window->IsFallbackWindow) continue;  // the implicit "Debug" window of code outside Begin/End
    if (window->Rect().Contains(q)) return true;
  }
  return false;
}

}  // namespace engine
