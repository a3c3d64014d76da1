// The engine demo played headless by an input script: dropping the box into the gap leaves every
// agent's path partial; lifting it out makes them complete again. A release build has no demo.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/platform/EngineSystems.h"
#ifdef BR_DEVELOPMENT
#include "engine/demo/DemoDraggable.h"
#endif
#include "engine/platform/InputScript.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

#ifdef BR_DEVELOPMENT

namespace {

// Gives each test a fresh runtime with the demo scene loaded. The tests act on it through Play and
// then look at the agents. The world carries over from one Play to the next within a test.
class EngineDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleEcho(false);
    RuntimeConfig cfg;
    cfg.assetsDir = DefaultAssetsDir();
    rt = std::make_unique<Runtime>(cfg);
    engine::AddEngineSystems(*rt);
    // The script system is there only once AddEngineSystems has run, so this cannot move up.
    script = &Runtime::Get<InputScript>();
    ASSERT_TRUE(SceneManager::LoadScene("EngineDemo"));
  }
  // Runs a script and returns the load error or the failure text, or an empty string when neither
  // came up. The cap of 2000 frames keeps a script that does not finish from hanging the test.
  std::string Play(const std::string& text) {
    std::string error;
    if (!script->LoadText(text, "demo", &error)) return error;
    for (int i = 0; i < 2000 && !script->finished() && !script->failed(); ++i) rt->Frame();
    return script->failed() ? script->failure() : std::string();
  }
  // Status of every agent's path to the target.
  std::vector<NavMeshPathStatus> Statuses() {
    std::vector<NavMeshPathStatus> out;
    for (NavMeshAgent* a : FindObjectsOfType<NavMeshAgent>()) {
      NavMeshPath path;
      // Works out the path at the time of the call, so the status reflects the navigation mesh as
      // it is now and not a path found earlier.
      a->CalculatePath({0, 0, 7}, path);
      out.push_back(path.status());
    }
    return out;
  }
  std::unique_ptr<Runtime> rt;
  // Borrowed from the runtime, so it is valid only while rt lives.
  InputScript* script = nullptr;
};

bool All(const std::vector<NavMeshPathStatus>& s, NavMeshPathStatus want) {
  // No agents counts as a failure; otherwise a scene that lost them would pass every check.
  if (s.empty()) return false;
  for (auto v : s)
    if (v != want) return false;
  return true;
}

}  // namespace

TEST_F(EngineDemo, TheBoxInTheGapCutsEveryPathAndLiftingItRestoresThem) {
  ASSERT_EQ(Play("frames 5\n"), "");
  EXPECT_TRUE(All(Statuses(), NavMeshPathStatus::PathComplete));

  // Takes the box at (6, 1, -4), drags it to the origin, where the gap is, and lets go. The three
  // frames after the release run before the paths are asked for.
  ASSERT_EQ(Play("press-world 6 1 -4\nmove-world 0 0 0 0.5\nrelease\nframes 3\n"), "");
  EXPECT_FALSE(FindObjectOfType<DemoDraggable>()->held());
  EXPECT_TRUE(All(Statuses(), NavMeshPathStatus::PathPartial));

  // Picks the box up where it was dropped and sets it down at x -6, on the other side from where
  // it started.
  ASSERT_EQ(Play("press-world 0 1 0\nmove-world -6 0 -4 0.5\nrelease\nframes 3\n"), "");
  EXPECT_TRUE(All(Statuses(), NavMeshPathStatus::PathComplete));
}

TEST_F(EngineDemo, AgentsWalkThroughTheGapToTheTarget) {
  // The box stays where the scene puts it, so the gap is open. The target is at z 7 and the gap at
  // z 0, so an agent beyond z 4 has come through.
  ASSERT_EQ(Play("wait 12\n"), "");
  for (NavMeshAgent* a : FindObjectsOfType<NavMeshAgent>())
    EXPECT_GT(a->transform().position().z, 4.0f) << a->gameObject().name();
}

// Drawn offscreen: the lit shapes, the outline and the title end up on the picture. Set
// BR_DEMO_SHOTS=DIR to keep the pictures.
TEST(EngineDemoPicture, RendersOffscreenWithTheBoxHeldInTheGap) {
  Debug::SetConsoleEcho(false);
  // Declared before the runtime so that it is destroyed after it: the OpenGL context outlives the
  // systems that draw with it.
  std::unique_ptr<Window> window;
  RuntimeConfig cfg;
  cfg.assetsDir = DefaultAssetsDir();
  Runtime rt(cfg);
  engine::AddEngineSystems(rt);
  std::string error;
  window = Window::Open({.headless = true, .wantGL = true, .width = 540, .height = 960}, &error);
  // A machine without OpenGL skips the test instead of failing it.
  if (!window || !window->hasGL()) GTEST_SKIP() << "no OpenGL here: " << error;
  InputScript& script = Runtime::Get<InputScript>();
  ASSERT_TRUE(Runtime::Get<Renderer>().UseOpenGL(&error)) << error;
  ASSERT_TRUE(Runtime::Get<UiSystem>().InitGraphics(window->sdlWindow(), window->glContext(), &error)) << error;
  ASSERT_TRUE(SceneManager::LoadScene("EngineDemo"));
  // There is no release at the end, so the box is still held when the picture is taken.
  ASSERT_TRUE(script.LoadText("frames 10\npress-world 6 1 -4\nmove-world 0 0 0 0.4\nframes 5\n", "demo", &error));
  for (int i = 0; i < 200 && !script.finished(); ++i) rt.Frame();
  const char* keep = std::getenv("BR_DEMO_SHOTS");
  std::string dir = keep ? keep : ::testing::TempDir();
  std::string file = dir + "/engine_demo.png";
  ASSERT_TRUE(Runtime::Get<Renderer>().SaveScreenshot(file));
  std::vector<uint8_t> pixels = Runtime::Get<Renderer>().ReadPixels(0, 0, 540, 960);
  ASSERT_EQ(pixels.size(), 540u * 960u * 4u);
  // The box's orange and the outline's white are both on screen.
  int orange = 0, white = 0;
  // Four bytes a pixel, of which the fourth is not looked at.
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
    // A range and not one colour, since lighting shifts the shade: (200, 110, 40) counts as
    // orange, while white fails on its blue.
    if (r > 170 && g > 70 && g < 160 && b < 80) ++orange;
    if (r > 240 && g > 240 && b > 240) ++white;
  }
  EXPECT_GT(orange, 500);
  EXPECT_GT(white, 50);
  // Has to come while the window and its context still exist.
  Runtime::Get<UiSystem>().ShutdownGraphics();
  if (!keep) std::remove(file.c_str());
}

#else

TEST(EngineDemoRelease, CarriesNoDemoComponentsSoTheDemoSceneDoesNotLoad) {
  Debug::SetConsoleEcho(false);
  EXPECT_EQ(ComponentRegistry::Find("DemoWalker"), nullptr);
  EXPECT_EQ(ComponentRegistry::Find("DemoDraggable"), nullptr);
  RuntimeConfig cfg;
  cfg.assetsDir = DefaultAssetsDir();
  Runtime rt(cfg);
  engine::AddEngineSystems(rt);
  EXPECT_FALSE(SceneManager::LoadScene("EngineDemo"));
}

#endif
