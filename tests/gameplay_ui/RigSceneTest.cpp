// The camera rig exactly as docs/game/gameplay.md shows it to level designers: it loads from a scene
// file and plays the start sequence to its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneFile.h"
#include "engine/vcam/BlendListCamera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/gameplay/CameraControl.h"
#include "game/top/GameController.h"
#include "tests/support/engine/TempDir.h"
#include "tests/support/game/HeadlessGame.h"

namespace gameplay_ui_test {
namespace {

class CameraRigScene : public test_support::HeadlessGame {};

// The first yaml block of the section "Cameras and screens".
std::string DocumentedRig() {
  std::ifstream in(std::filesystem::path(BR_ASSETS_DIR) / ".." / "docs" / "game" / "gameplay.md");
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string doc = ss.str();
  const size_t section = doc.find("## Cameras and screens");
  if (section == std::string::npos) return {};
  const size_t open = doc.find("```yaml\n", section);
  if (open == std::string::npos) return {};
  const size_t begin = open + 8;
  return doc.substr(begin, doc.find("```", begin) - begin);
}

TEST_F(CameraRigScene, TheDocumentedCameraRigLoadsAndReleasesTheBlocks) {
  const std::string rig = DocumentedRig();
  ASSERT_FALSE(rig.empty());
  const test_support::TempDir dir("br_rig");
  const auto file = dir.Write("Rig.yaml", "objects:\n" + rig);
  // The first scene made by code is live at once; the rig's must wake only when complete, as a loaded one does.
  if (!runtime->activeScene()) runtime->CreateScene("Default");
  engine::Scene& scene = runtime->CreateScene("Rig");
  engine::SceneFile::BuildScene(engine::SceneFile::Parse(file.string()), file.string(), scene);
  runtime->MarkSceneLoaded(scene);
  Frames(1);

  CameraControl* control = engine::FindObjectOfType<CameraControl>();
  ASSERT_NE(control, nullptr);
  ASSERT_NE(control->brain.get(), nullptr);
  ASSERT_TRUE(control->cm_Prepare && control->cm_Start && control->cm_Win && control->cm_Lose);
  ASSERT_EQ(control->cm_Start->instructions.size(), 2u);
  EXPECT_EQ(control->brain->ActiveVirtualCamera(), control->cm_Prepare.get());

  int released = 0;
  CameraControl::onStartCameraChangeComplete.Add([&] { ++released; });
  GameController::Instance().ChangeState(EGameState::GamePlaying);
  ASSERT_TRUE(RunUntil([&] { return released > 0; }, 600));
  Frames(60);
  engine::Camera& cam = *control->brain->gameObject().GetComponent<engine::Camera>();
  EXPECT_TRUE(cam.orthographic);
  EXPECT_FLOAT_EQ(cam.orthographicSize, 22);
  EXPECT_EQ(released, 1);
}

}  // namespace
}  // namespace gameplay_ui_test
