// The level's cameras: shots follow the state events, the start sequence releases the blocks once
// at its very end, projection transitions end exactly in the other mode.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/gameplay/DragObject.h"
#include "game/gameplay/LookAtCamera.h"
#include "game/gameplay/OverlayCameraSetter.h"
#include "game/top/GameController.h"
#include "tests/gameplay_ui/CameraRig.h"
#include "tests/support/game/HeadlessGame.h"

namespace gameplay_ui_test {
namespace {

using engine::Matrix4x4;

// Compares element by element with an absolute tolerance, for matrices reached through
// interpolation, where the last bits may differ. The row and column in the message name the
// element that is off.
void ExpectMatrixNear(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-4f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a(r, c), b(r, c), eps) << "row " << r << " col " << c;
}

// The camera is in its mode for good: no interpolated matrix left over.
void ExpectSettled(const engine::Camera& cam, bool orthographic) {
  EXPECT_EQ(cam.orthographic, orthographic);
  EXPECT_FALSE(cam.hasCustomProjection());
  // Exact equality, no tolerance: a settled camera must give the very matrix its own fields
  // produce, so even a blend that stopped just short of its end fails here.
  EXPECT_EQ(cam.projectionMatrix(), cam.CalculateProjectionMatrix());
}

// The matrix this camera would have in the given mode and size. Both fields are borrowed for the
// calculation and put back, so the camera is left as it was found.
Matrix4x4 ProjectionOf(engine::Camera& cam, bool orthographic, float size) {
  const bool was = cam.orthographic;
  const float wasSize = cam.orthographicSize;
  cam.orthographic = orthographic;
  cam.orthographicSize = size;
  Matrix4x4 m = cam.CalculateProjectionMatrix();
  cam.orthographic = was;
  cam.orthographicSize = wasSize;
  return m;
}

// Each test gets a fresh rig and its own count of start-sequence completions. Tests drive the
// cameras through state changes and then run frames, since the brain and the transitions advance
// with the frames.
class Cameras : public test_support::HeadlessGame {
 protected:
  void SetUp() override {
    HeadlessGame::SetUp();
    rig = std::make_unique<CameraRig>();
    Frames(1);  // listeners register before the first frame
    CameraControl::onStartCameraChangeComplete.Add([this] { ++released; });
  }
  void ChangeState(EGameState s) { GameController::Instance().ChangeState(s); }
  // Plays the start sequence to its end; the seconds it took.
  float PlayStartSequence() {
    // The wait relies on released still being 0, so this measures only the first start sequence of
    // a test; a second call would return at once. The limit of 600 frames is ten seconds at 1/60 s
    // a frame.
    const float t0 = engine::Time::time();
    ChangeState(EGameState::GamePlaying);
    EXPECT_TRUE(RunUntil([&] { return released > 0; }, 600));
    return engine::Time::time() - t0;
  }

  // CameraRig has no destructor: it only points at objects in the scene, and dropping it leaves
  // them there.
  std::unique_ptr<CameraRig> rig;
  int released = 0;
};

TEST_F(Cameras, OnlyThePrepareShotIsEnabledAtFirst) {
  EXPECT_TRUE(rig->prepare->enabled());
  EXPECT_FALSE(rig->start->enabled());
  EXPECT_FALSE(rig->win->enabled());
  EXPECT_FALSE(rig->lose->enabled());
  EXPECT_EQ(rig->brain->ActiveVirtualCamera(), rig->prepare);
}

TEST_F(Cameras, EachStateEventEnablesItsShotAndSetsTheBlendTime) {
  struct Case {
    EGameState state;
    engine::VirtualCameraBase* shot;
    float blend;
  };
  rig->control->changeWinCameraDuration = 0.75f;
  rig->control->changeLoseCameraDuration = 0.25f;
  // The three blend times differ, so a value left over from the previous state shows. Playing
  // comes twice to prove that its 1.0 is written again after the win's 0.75.
  const Case cases[] = {{EGameState::GamePlaying, rig->start, 1.0f},
                        {EGameState::GameWin, rig->win, 0.75f},
                        {EGameState::GamePlaying, rig->start, 1.0f},
                        {EGameState::GameLose, rig->lose, 0.25f}};
  for (const Case& c : cases) {
    ChangeState(c.state);
    engine::VirtualCameraBase* all[] = {rig->prepare, rig->start, rig->win, rig->lose};
    for (engine::VirtualCameraBase* shot : all) EXPECT_EQ(shot->enabled(), shot == c.shot) << ToString(c.state);
    EXPECT_FLOAT_EQ(rig->brain->defaultBlend.time, c.blend);
    // The enabled flags are checked right after the state change, but the brain's choice only
    // after a frame.
    Frames(1);
    EXPECT_EQ(rig->brain->ActiveVirtualCamera(), c.shot) << ToString(c.state);
  }
}

TEST_F(Cameras, TheStartSequenceReleasesTheBlocksOnceAfterTheHoldAndTheTransition) {
  const float t0 = engine::Time::time();
  ChangeState(EGameState::GamePlaying);
  // Through the first entry's hold the projection is left alone.
  while (engine::Time::time() - t0 < 0.95f) {
    // The loop stops at 0.95 s, three frames short of the 1 s hold, so that rounding of the frame
    // time cannot carry it into the transition.
    Frames(1);
    ASSERT_EQ(released, 0);
    ExpectSettled(*rig->camera, false);
  }
  ASSERT_TRUE(RunUntil([&] { return released > 0; }, 600));
  const float took = engine::Time::time() - t0;
  EXPECT_NEAR(took, 2.0f, 2.5f / 60);  // 1 s hold + 1 s blend of the playing entry
  ExpectSettled(*rig->camera, true);
  EXPECT_FLOAT_EQ(rig->playing->lens.orthographicSize, 22);
  // Three more seconds, in which a second release or a late change of the projection would show.
  Frames(180);
  EXPECT_EQ(released, 1);
  ExpectSettled(*rig->camera, true);
  EXPECT_FLOAT_EQ(rig->camera->orthographicSize, 22);
}

TEST_F(Cameras, ABlockTakesPressesOnlyOnceTheStartSequenceHasFinished) {
  DragObject& block = engine::GameObject::Create("Block").AddComponent<DragObject>();
  Frames(1);
  ASSERT_FALSE(block.enabled());
  ChangeState(EGameState::GamePlaying);
  while (released == 0) {
    ASSERT_FALSE(block.enabled()) << "at " << engine::Time::time();
    Frames(1);
    // Ends the loop with a failure if the release never comes.
    ASSERT_LT(engine::Time::time(), 10.0f);
  }
  // No frame runs between the release and this check, so the block must be enabled within the
  // frame that released it.
  EXPECT_TRUE(block.enabled());
}

TEST_F(Cameras, HalfWayThroughAOneSecondTransitionTheMatrixIsTheMeanOfBothProjections) {
  engine::Camera& cam = *rig->camera;
  rig->prepare->lens.orthographicSize = 22;  // the brain keeps the live shot's size on the camera
  // Both reference matrices are taken before the transition starts, while the camera has no
  // interpolated matrix.
  const Matrix4x4 perspective = ProjectionOf(cam, false, 22);
  const Matrix4x4 orthographic = ProjectionOf(cam, true, 22);
  bool done = false;
  rig->control->CameraProjectionTransition(cam, 1.0f, 22, [&] { done = true; });
  Frames(30);  // 30 frames of 1/60 s
  EXPECT_TRUE(cam.hasCustomProjection());
  // The mode flag flips only when the transition ends; until then the picture comes from the
  // custom matrix alone.
  EXPECT_FALSE(cam.orthographic);
  ExpectMatrixNear(cam.projectionMatrix(), CameraControl::MatrixLerp(perspective, orthographic, 0.5f));
  EXPECT_FALSE(done);
  ASSERT_TRUE(RunUntil([&] { return done; }, 60));
  ExpectSettled(cam, true);
  ExpectMatrixNear(cam.projectionMatrix(), orthographic);
}

TEST_F(Cameras, WinMovesBackToPerspectiveOverTheWinDuration) {
  PlayStartSequence();
  const float t0 = engine::Time::time();
  ChangeState(EGameState::GameWin);
  Frames(30);
  EXPECT_TRUE(rig->camera->hasCustomProjection());
  ASSERT_TRUE(RunUntil([&] { return !rig->control->IsTransitioning(); }, 120));
  // The rig leaves the win duration at its default. Two and a half frames of slack allow for the
  // frames on which the transition starts and ends.
  EXPECT_NEAR(engine::Time::time() - t0, 1.0f, 2.5f / 60);
  ExpectSettled(*rig->camera, false);
}

TEST_F(Cameras, LoseWithNoDurationCutsAtOnceAndSwitchesTheProjectionOnTheNextFrame) {
  PlayStartSequence();
  ChangeState(EGameState::GameLose);
  Frames(1);
  EXPECT_EQ(rig->brain->ActiveVirtualCamera(), rig->lose);
  EXPECT_FALSE(rig->brain->IsBlending());
  ExpectSettled(*rig->camera, false);
}

TEST_F(Cameras, AnEndBeforeTheStartSequenceFinishedNeverReleasesTheBlocks) {
  struct Case {
    const char* name;
    // At 1/60 s a frame, 30 frames are 0.5 s, inside the 1 s hold, and 90 are 1.5 s, halfway
    // through the 1 s transition.
    int framesIntoPlay;  // 30: in the hold; 90: in the transition after it
    EGameState end;
  };
  for (const Case& c :
       {Case{"win in the hold", 30, EGameState::GameWin}, Case{"lose in the transition", 90, EGameState::GameLose}}) {
    SCOPED_TRACE(c.name);
    CameraRig levelRig;
    Frames(1);
    // Drops the fixture's counter and whatever else is on the shared list, so that only the local
    // count below is listening.
    CameraControl::onStartCameraChangeComplete.Clear();
    int count = 0;
    CameraControl::onStartCameraChangeComplete.Add([&] { ++count; });
    levelRig.control->changeLoseCameraDuration = 0.5f;
    ChangeState(EGameState::GamePlaying);
    Frames(c.framesIntoPlay);
    // The end shot must finish in the mode opposite to the one the camera was heading for. In the
    // hold nothing is in transition and the camera is in perspective, so this is false and the end
    // is orthographic; in the transition it is true and the end is perspective.
    const bool headingOrthographic = levelRig.control->IsTransitioning() ? true : levelRig.camera->orthographic;
    ChangeState(c.end);
    // Four seconds outlast both the end transition and what was left of the start sequence, so a
    // release that was not cancelled would be counted.
    Frames(240);
    EXPECT_EQ(count, 0);
    // The end shot's transition is the only one left and it ran to its end.
    EXPECT_FALSE(levelRig.control->IsTransitioning());
    ExpectSettled(*levelRig.camera, !headingOrthographic);
    // The rig going out of scope would leave its controller alive and reacting to the next case's
    // states. Destroying it also empties the start list, which holds a lambda referring to this
    // round's count.
    engine::Object::DestroyImmediate(&levelRig.control->gameObject());
  }
}

TEST_F(Cameras, DestroyingTheControllerEmptiesTheStartList) {
  // The one entry is the counter added in SetUp.
  ASSERT_EQ(CameraControl::onStartCameraChangeComplete.Count(), 1u);
  engine::Object::Destroy(&rig->control->gameObject());
  Frames(1);
  EXPECT_EQ(CameraControl::onStartCameraChangeComplete.Count(), 0u);
}

TEST(MatrixLerp, InterpolatesEveryElementWithTClamped) {
  Matrix4x4 a = Matrix4x4::zero();
  Matrix4x4 b;
  // Every element is different, so a swap of row and column shows: (3, 2) holds 14 and gives 3.5
  // at a quarter, while (2, 3) holds 11.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) b(r, c) = static_cast<float>(r * 4 + c);
  EXPECT_EQ(CameraControl::MatrixLerp(a, b, -1), a);
  EXPECT_EQ(CameraControl::MatrixLerp(a, b, 2), b);
  Matrix4x4 q = CameraControl::MatrixLerp(a, b, 0.25f);
  EXPECT_FLOAT_EQ(q(3, 2), 14 * 0.25f);
  EXPECT_FLOAT_EQ(q(1, 3), 7 * 0.25f);
}

TEST_F(Cameras, LookAtCameraFacesTheCameraWhenEnabledAndAfterEveryFrameOnlyWhenAsked) {
  rig->camera->transform().set_rotation(engine::Quaternion::Euler({30, 45, 0}));
  engine::GameObject& a = engine::GameObject::Create("Label");
  engine::GameObject& b = engine::GameObject::Create("Follower");
  a.AddComponent<LookAtCamera>();
  b.AddComponent<LookAtCamera>().alwaysUpdate = true;
  const engine::Quaternion first = rig->camera->transform().rotation();
  // No frame has run since the component was added, so the label must have turned as it was
  // enabled.
  EXPECT_EQ(a.transform().rotation(), first);
  rig->brain->set_enabled(false);  // the brain would write the camera's pose back
  rig->camera->transform().set_rotation(engine::Quaternion::Euler({10, -20, 0}));
  Frames(1);
  EXPECT_EQ(a.transform().rotation(), first);
  EXPECT_EQ(b.transform().rotation(), rig->camera->transform().rotation());
}

TEST_F(Cameras, OverlayCameraSetterStacksItsCameraOnTheMainCameraOnce) {
  engine::GameObject& go = engine::GameObject::Create("UI Camera");
  engine::Camera& overlay = go.AddComponent<engine::Camera>();
  go.AddComponent<OverlayCameraSetter>();
  Frames(1);
  EXPECT_EQ(overlay.renderType, engine::CameraRenderType::Overlay);
  // Asserted, not expected, because the next line reads the first entry.
  ASSERT_EQ(rig->camera->cameraStack.size(), 1u);
  EXPECT_EQ(rig->camera->cameraStack[0].get(), &overlay);
}

}  // namespace
}  // namespace gameplay_ui_test
