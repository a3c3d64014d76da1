// The input suites' fixture: the game's headless runtime (no scene loaded), a 1080 x 1920 screen,
// the UI system, a pixel-sized canvas with an event system, and a mouse driven through the real
// input queue, one frame per call.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/game/HeadlessGame.h"

namespace debug_ui_test {

class InputFixture : public test_support::HeadlessGame {
 protected:
  void SetUp() override {
    HeadlessGame::SetUp();
    engine::Screen::SetSize(1080, 1920);
    engine::Runtime::Get<engine::UiSystem>();
    input = engine::Runtime::TryGet<engine::InputSystem>();
    engine::GameObject& go = engine::GameObject::Create("Canvas");
    go.AddComponent<engine::RectTransform>();
    canvas = &go.AddComponent<engine::Canvas>();
    canvas->uiScaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    Frames(1);
  }

  // A button whose rectangle is [0, 200] x [0, 200] on screen.
  engine::Button& MakeCornerButton() {
    engine::GameObject& go = engine::GameObject::Create("CornerButton");
    go.transform().SetParent(&canvas->gameObject().transform(), false);
    go.AddComponent<engine::RectTransform>().SetFixed({0, 0}, {0, 0}, {200, 200});
    go.AddComponent<engine::Image>();
    return go.AddComponent<engine::Button>();
  }

  void Down(engine::Vector2 p) {
    input->QueueMouseMove(p);
    input->QueueMouseButton(0, true);
    Frames(1);
  }
  void Move(engine::Vector2 p) {
    input->QueueMouseMove(p);
    Frames(1);
  }
  void Up() {
    input->QueueMouseButton(0, false);
    Frames(1);
  }

  engine::InputSystem* input = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace debug_ui_test
