/*
 * Checks the camera's maths and lookup without drawing anything: projection matrices, conversions
 * between world, screen and viewport points, rays through pixels, and the choice of the main
 * camera. The expected numbers rest on a screen 400 pixels wide and 800 high, so the full-screen
 * aspect is 0.5, with the pixel origin at the bottom left. Each test builds its cameras with
 * MakeCamera from a position, a point to look at and sometimes a tag, then sets fields and reads
 * the results back.
 */
#include <cmath>

#include "RenderTestSupport.h"
#include "engine/math/Mathf.h"

namespace render_test {
namespace {

using CameraTest = RuntimeFixture;

TEST_F(CameraTest, ProjectionFollowsTheFieldsForTheScreenShape) {
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1});
  cam.fieldOfView = 50;
  cam.nearClipPlane = 0.5f;
  cam.farClipPlane = 200;
  EXPECT_EQ(cam.projectionMatrix(), Matrix4x4::Perspective(50, 0.5f, 0.5f, 200));
  cam.orthographic = true;
  cam.orthographicSize = 22;
  // orthographicSize is half the height of the view: 22 up and down, and 22 * 0.5 = 11 to each
  // side.
  EXPECT_EQ(cam.projectionMatrix(), Matrix4x4::Ortho(-11, 11, -22, 22, 0.5f, 200));
}

TEST_F(CameraTest, SetProjectionOverridesUntilReset) {
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1});
  Matrix4x4 custom = Matrix4x4::Scale({2, 3, 4});
  // The given matrix wins over the computed one until the reset. After that the fields count
  // again, including the switch to orthographic made in the meantime.
  cam.set_projectionMatrix(custom);
  cam.orthographic = true;  // a mode change alone does not end the override
  EXPECT_EQ(cam.projectionMatrix(), custom);
  EXPECT_TRUE(cam.hasCustomProjection());
  cam.ResetProjectionMatrix();
  EXPECT_EQ(cam.projectionMatrix(), cam.CalculateProjectionMatrix());
  EXPECT_FALSE(cam.hasCustomProjection());
}

TEST_F(CameraTest, ForwardRightAndUpLandWhereAPlayerSeesThem) {
  // Looking along +z from the origin: +x is to the right of the screen, +y up, and z of a screen
  // point is the distance in front of the camera.
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1});
  // A point on the view axis lands in the middle of the 400 x 800 screen, and its z is the
  // distance of 10.
  ExpectNear(cam.WorldToScreenPoint({0, 0, 10}), {200, 400, 10});
  EXPECT_GT(cam.WorldToScreenPoint({1, 0, 10}).x, 200);
  EXPECT_GT(cam.WorldToScreenPoint({0, 1, 10}).y, 400);
  // The view space is OpenGL's: things in front have negative z.
  EXPECT_LT(cam.worldToCameraMatrix().MultiplyPoint3x4({0, 0, 10}).z, 0);
  // Straight down from above: world +z is screen up, +x screen right.
  Camera& top = MakeCamera({0, 20, 0}, {0, 0, 0.001f}, "Untagged");
  // The target's tiny z offset settles which way is up on the screen; a view exactly along the
  // vertical would leave that open.
  EXPECT_GT(top.WorldToScreenPoint({0, 0, 5}).y, 400);
  EXPECT_GT(top.WorldToScreenPoint({5, 0, 0}).x, 200);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
  struct Case {
    bool ortho;
    Vector3 position, target, point;
    Rect rect;
  };
  // The cases mix both projections with tilted views and partial viewport rects, so a rect offset
  // applied in only one direction of the conversion would show up.
  const Case cases[] = {
      {false, {0, 0, -10}, {0, 0, 0}, {1.5f, -2, 3}, {0, 0, 1, 1}},
      {false, {4, 12, -9}, {0, 0, 0}, {-3, 0.5f, 2}, {0, 0, 1, 1}},
      {true, {4, 12, -9}, {0, 0, 0}, {-3, 0.5f, 2}, {0, 0, 1, 1}},
      {false, {0, 5, -5}, {0, 0, 0}, {2, 0, 2}, {0.5f, 0.25f, 0.5f, 0.5f}},
      {true, {0, 30, 0}, {0, 0, 0.01f}, {7, 0, -4}, {0, 0.5f, 1, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.point));
    Camera& cam = MakeCamera(c.position, c.target);
    cam.orthographic = c.ortho;
    cam.orthographicSize = 8;
    cam.rect = c.rect;
    // s keeps the distance in z, and the way back needs it: x and y alone only name a line of
    // points.
    Vector3 s = cam.WorldToScreenPoint(c.point);
    ExpectNear(cam.ScreenToWorldPoint(s), c.point, 2e-3f);
    Vector3 v = cam.WorldToViewportPoint(c.point);
    ExpectNear(cam.ViewportToWorldPoint(v), c.point, 2e-3f);
    // The distance is measured along the view axis.
    Vector3 forward = cam.transform().forward();
    // In the first case the camera sits at z -10 looking along +z and the point is at z 3, so s.z
    // is 13, whatever its x and y.
    EXPECT_NEAR(s.z, Vector3::Dot(c.point - c.position, forward), 1e-3f);
  }
}

TEST_F(CameraTest, ViewportRectPlacesThePictureInPixels) {
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 1});
  cam.rect = {0.5f, 0, 0.5f, 1};
  // Half of 400 pixels, starting at 200. The aspect follows the rect, 200 / 800 = 0.25, and the
  // picture's centre moves to x 200 + 100 = 300.
  EXPECT_EQ(cam.pixelRect(), (Rect{200, 0, 200, 800}));
  EXPECT_EQ(cam.pixelWidth(), 200);
  EXPECT_FLOAT_EQ(cam.aspect(), 0.25f);
  ExpectNear(cam.WorldToScreenPoint({0, 0, 10}), {300, 400, 10});
  // A rect reaching past the screen is cut at its edge.
  cam.rect = {0.75f, -0.5f, 1, 1};
  // x would run from 300 to 700 and is cut at 400, leaving 100. y would run from -400 to 400 and
  // is cut at 0, leaving 400.
  EXPECT_EQ(cam.pixelRect(), (Rect{300, 0, 100, 400}));
}

TEST_F(CameraTest, ScreenPointToRayHitsThePointThatWasSeen) {
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    Camera& cam = MakeCamera({3, 14, -12}, {0, 0, 0});
    cam.orthographic = ortho;
    cam.orthographicSize = 22;
    // These points all lie on the plane y = 0, so the ray through a point's pixel must meet that
    // plane at the point itself.
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(4, 0, -3), Vector3(-6, 0, 7)}) {
      Ray ray = cam.ScreenPointToRay(cam.WorldToScreenPoint(p));
      float enter = 0;
      ASSERT_TRUE(Plane(Vector3::up(), Vector3::zero()).Raycast(ray, enter));
      ExpectNear(ray.GetPoint(enter), p, 5e-3f);
      // The ray starts on the near plane.
      EXPECT_NEAR(Vector3::Dot(ray.origin - cam.transform().position(), cam.transform().forward()), cam.nearClipPlane,
                  1e-3f);
    }
    if (ortho) {
      // All rays of an orthographic camera are parallel to its forward axis.
      ExpectNear(cam.ScreenPointToRay({10, 700, 0}).direction, cam.transform().forward());
    }
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& other = MakeCamera({0, 0, 0}, {0, 0, 1}, "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera({0, 0, 0}, {0, 0, 1});
  Camera& second = MakeCamera({0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(Camera::main(), &first);
  // Disabling the component and deactivating its game object both take a camera out of the search,
  // and out of allCameras as well.
  first.set_enabled(false);
  EXPECT_EQ(Camera::main(), &second);
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{&other});
  first.set_enabled(true);
  EXPECT_EQ(Camera::main(), &first);
  // first and other count; second is still on an inactive object.
  EXPECT_EQ(Camera::allCamerasCount(), 2);
  Object::DestroyImmediate(&first.gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, CopyFromTakesSettingsButNotTheStack) {
  Camera& source = MakeCamera({0, 0, 0}, {0, 0, 1});
  Camera& overlay = MakeCamera({0, 0, 0}, {0, 0, 1}, "Untagged");
  source.fieldOfView = 35;
  source.orthographic = true;
  source.orthographicSize = 9;
  source.rect = {0.1f, 0.2f, 0.3f, 0.4f};
  source.cullingMask = 5;
  source.depth = 3;
  // The source needs a filled stack, or the empty check on the copy would prove nothing.
  source.cameraStack.push_back(&overlay);
  Camera& copy = MakeCamera({0, 0, 0}, {0, 0, 1}, "Untagged");
  copy.CopyFrom(source);
  EXPECT_EQ(copy.fieldOfView, 35);
  EXPECT_TRUE(copy.orthographic);
  EXPECT_EQ(copy.orthographicSize, 9);
  EXPECT_EQ(copy.rect, source.rect);
  EXPECT_EQ(copy.cullingMask, 5);
  EXPECT_EQ(copy.depth, 3);
  EXPECT_TRUE(copy.cameraStack.empty());
  // Equal matrices also cover the clip planes and the aspect. The copied rect is 120 x 320 pixels,
  // so the aspect is 0.375 and the half width 9 * 0.375 = 3.375.
  EXPECT_EQ(copy.projectionMatrix(), source.projectionMatrix());
}

}  // namespace
}  // namespace render_test
