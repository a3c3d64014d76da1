#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vcam/BlendListCamera.h"
#include "engine/vcam/CameraBrain.h"
#include "tests/support/engine/World.h"

namespace {

using engine::BlendListCamera;
using engine::CameraBlendStyle;
using engine::GameObject;
using engine::Vector3;
using engine::VirtualCamera;

// A list of three entries at x = 0, 10, 20: hold 1 s each, linear half-second blends.
struct StartSequence {
  GameObject& cameraObject = GameObject::Create("Main Camera");
  engine::CameraBrain& brain = cameraObject.AddComponent<engine::CameraBrain>();
  GameObject& listObject = GameObject::Create("Start");
  BlendListCamera& list = listObject.AddComponent<BlendListCamera>();
  VirtualCamera* entries[3] = {};

  explicit StartSequence(bool loop) {
    cameraObject.AddComponent<engine::Camera>();
    brain.defaultBlend = {CameraBlendStyle::Cut, 0};
    list.loop = loop;
    for (int i = 0; i < 3; ++i) {
      auto& go = GameObject::Create("Entry" + std::to_string(i));
      go.transform().SetParent(&listObject.transform());
      go.transform().set_position({10.0f * i, 0, 0});
      entries[i] = &go.AddComponent<VirtualCamera>();
      entries[i]->priority = 100;  // children belong to the list, whatever their priority
      entries[i]->lens.orthographicSize = 5.0f + i;
      list.instructions.push_back({entries[i], 1.0f, {CameraBlendStyle::Linear, 0.5f}});
    }
  }
  float x() const { return cameraObject.transform().position().x; }
};

TEST(BlendListCamera, HoldsEachEntryThenBlendsIntoTheNextInOrder) {
  struct Row {
    int frame;  // 60 a second, counted from the list becoming live
    float x;
    int entry;
    float orthographicSize;
  };
  const Row rows[] = {
      {30, 0, 0, 5},       // holding the first entry
      {60, 0, 1, 5},       // 1 s: the second entry begins, blend weight 0
      {75, 5, 1, 5.5f},    // half way through the half-second blend: pose and lens
      {90, 10, 1, 6},      // blended in, held until 2 s
      {135, 15, 2, 6.5f},  // 2.25 s: half way into the third
      {600, 20, 2, 7},     // the last entry stays
  };
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  StartSequence s(false);
  rt.Frame();  // the list becomes live this frame
  ASSERT_EQ(s.brain.ActiveVirtualCamera(), &s.list);
  int at = 0;
  for (const Row& r : rows) {
    for (; at < r.frame; ++at) rt.Frame();
    EXPECT_NEAR(s.x(), r.x, 1e-3) << "frame " << r.frame;
    EXPECT_EQ(s.list.currentInstruction(), r.entry) << "frame " << r.frame;
    EXPECT_NEAR(s.cameraObject.GetComponent<engine::Camera>()->orthographicSize, r.orthographicSize, 1e-3);
  }
  EXPECT_FALSE(s.list.IsBlending());
}

TEST(BlendListCamera, LoopsBackAndStartsOverWhenItBecomesLiveAgain) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  StartSequence s(true);
  rt.Frame();
  for (int i = 0; i < 180 + 15; ++i) rt.Frame();  // 3 s: the third's hold is over, back to the first
  EXPECT_EQ(s.list.currentInstruction(), 0);
  EXPECT_NEAR(s.x(), 10, 1e-3);  // half way from 20 back to 0

  // Another shot takes over, then the list again: it begins at its first entry.
  auto& other = GameObject::Create("Other").AddComponent<VirtualCamera>();
  other.priority = 20;
  for (int i = 0; i < 30; ++i) rt.Frame();
  other.set_enabled(false);
  rt.Frame();
  EXPECT_EQ(s.list.currentInstruction(), 0);
  EXPECT_EQ(s.x(), 0.0f);
}

}  // namespace
