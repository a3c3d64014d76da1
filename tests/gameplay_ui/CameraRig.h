// A level's camera rig built in code: the main camera with its brain, the four shots (the start
// sequence with a hold entry and the playing entry) and the controller, as docs/game/gameplay.md
// tells a level to set it up.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/vcam/BlendListCamera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/gameplay/CameraControl.h"

namespace gameplay_ui_test {

struct CameraRig {
  engine::Camera* camera = nullptr;
  engine::CameraBrain* brain = nullptr;
  engine::VirtualCamera* prepare = nullptr;
  engine::BlendListCamera* start = nullptr;
  engine::VirtualCamera* hold = nullptr;
  engine::VirtualCamera* playing = nullptr;
  engine::VirtualCamera* win = nullptr;
  engine::VirtualCamera* lose = nullptr;
  CameraControl* control = nullptr;

  // Start hold and playing blend in seconds.
  explicit CameraRig(float holdTime = 1.0f, float playBlend = 1.0f) {
    engine::GameObject& main = engine::GameObject::Create("Main Camera");
    main.set_tag("MainCamera");
    camera = &main.AddComponent<engine::Camera>();
    brain = &main.AddComponent<engine::CameraBrain>();

    engine::GameObject& shots = engine::GameObject::Create("Cameras");
    prepare = &Shot(shots, "Prepare", {0, 20, -20});
    engine::GameObject& startGo = engine::GameObject::Create("Start");
    startGo.transform().SetParent(&shots.transform());
    start = &startGo.AddComponent<engine::BlendListCamera>();
    hold = &Shot(startGo, "Hold", {0, 25, -25});
    playing = &Shot(startGo, "Play", {0, 40, -10});
    start->instructions = {
        {engine::Ref<engine::VirtualCamera>(hold), holdTime, {}},
        {engine::Ref<engine::VirtualCamera>(playing), 0, {engine::CameraBlendStyle::EaseInOut, playBlend}}};
    win = &Shot(shots, "Win", {0, 10, -15});
    lose = &Shot(shots, "Lose", {0, 12, -15});

    // Built inactive so that its fields are set before it wakes, as a scene file does.
    engine::GameObject& controlGo = engine::GameObject::Create("CameraControl");
    controlGo.SetActive(false);
    control = &controlGo.AddComponent<CameraControl>();
    control->brain = engine::Ref<engine::CameraBrain>(brain);
    control->cm_Prepare = engine::Ref<engine::VirtualCamera>(prepare);
    control->cm_Start = engine::Ref<engine::BlendListCamera>(start);
    control->cm_Win = engine::Ref<engine::VirtualCamera>(win);
    control->cm_Lose = engine::Ref<engine::VirtualCamera>(lose);
    controlGo.SetActive(true);
  }

  static engine::VirtualCamera& Shot(engine::GameObject& parent, const char* name, engine::Vector3 position) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.transform().SetParent(&parent.transform());
    go.transform().set_position(position);
    return go.AddComponent<engine::VirtualCamera>();
  }
};

}  // namespace gameplay_ui_test
