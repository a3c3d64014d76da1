// Shared by the UI suites: a runtime with input, a UI system and a known screen; widgets built in a
// line; a pointer that presses and releases through the real input queue; a painter that records.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/EngineSystems.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/engine/LogCapture.h"

namespace ui_test {

using namespace engine;

inline void ExpectRect(const Rect& r, float x, float y, float w, float h, float eps = 1e-3f) {
  EXPECT_NEAR(r.x, x, eps);
  EXPECT_NEAR(r.y, y, eps);
  EXPECT_NEAR(r.width, w, eps);
  EXPECT_NEAR(r.height, h, eps);
}

class UiFixture : public ::testing::Test {
 protected:
  explicit UiFixture(int width = 1080, int height = 1920) : rt(RuntimeConfig{}) {
    Screen::SetSize(width, height);
    AddEngineSystems(rt);
    input = &Runtime::Get<InputSystem>();
  }

  Canvas& MakeCanvas(const std::string& name = "Canvas") {
    GameObject& go = GameObject::Create(name);
    go.AddComponent<RectTransform>();
    return go.AddComponent<Canvas>();
  }
  EventSystem& MakeEventSystem() { return GameObject::Create("EventSystem").AddComponent<EventSystem>(); }

  // A child widget with fixed anchors/pivot at `anchor` and the given position and size.
  GameObject& MakeWidget(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                         Vector2 anchor = {0.5f, 0.5f}) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetParent(&parent.transform(), false);
    go.AddComponent<RectTransform>().SetFixed(anchor, position, size);
    return go;
  }
  Button& MakeButton(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject& go = MakeWidget(parent, name, position, size);
    go.AddComponent<Image>();
    return go.AddComponent<Button>();
  }

  // The mouse, through the input queue: each call is one frame.
  void MouseDown(Vector2 p) {
    input->QueueMouseMove(p);
    input->QueueMouseButton(0, true);
    rt.Frame();
  }
  void MouseMove(Vector2 p) {
    input->QueueMouseMove(p);
    rt.Frame();
  }
  void MouseUp(Vector2 p) {
    input->QueueMouseMove(p);
    input->QueueMouseButton(0, false);
    rt.Frame();
  }
  void Click(Vector2 p) {
    MouseDown(p);
    MouseUp(p);
  }
  bool Logged(const std::string& part) const { return log.Contains(part); }

  test_support::LogCapture log;
  Runtime rt;
  InputSystem* input = nullptr;
};

// Remembers every call, in order.
class RecordingPainter final : public UiPainter {
 public:
  struct Call {
    std::string kind;  // "rect", "sprite", "text"
    Rect rect;
    Color color;
    std::string detail;  // sprite name or text
    float size = 0;      // text pixel size, or pixel scale of a sprite
  };
  void FillRect(const Rect& r, Color c) override { calls.push_back({"rect", r, c, "", 0}); }
  void DrawSprite(const Rect& r, const Sprite& s, Color c, bool sliced, float pixelScale) override {
    calls.push_back({sliced ? "sliced" : "sprite", r, c, s.name, pixelScale});
  }
  void DrawText(const Rect& r, std::string_view text, const TextStyle& style) override {
    calls.push_back({"text", r, style.color, std::string(text), style.pixelSize});
  }
  std::vector<Call> calls;
};

}  // namespace ui_test
