/*
 * Checks that the camera's conversions between world, screen, viewport and ray agree with each
 * other and with its matrices. The parameterised test sends four points through each conversion
 * and back, for both projections, straight and turned. The plain tests pin down what a round trip
 * cannot show: which way the axes point, the scale of the orthographic view and which camera
 * counts as main. Each test starts its own runtime, and those that work in pixels set the screen
 * size first.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

struct CameraCase {
  const char* name;
  bool orthographic;
  Vec3 position;
  Vec3 euler;
};

class CameraRoundTrip : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraRoundTrip, PointsAndRaysAgreeWithTheProjection) {
  testing_support::TestRuntime t;
  // The pixel sums below use 800 and 600 directly, so they must change together with this size.
  Screen::Set(800, 600, 160);
  const CameraCase& c = GetParam();
  auto* o = SceneObject::Create("Camera");
  o->transform().SetPosition(c.position);
  o->transform().SetEulerAngles(c.euler);
  auto* cam = o->AddComponent<Camera>();
  cam->orthographic = c.orthographic;
  cam->orthographicSize = 4;
  cam->fieldOfView = 50;

  const Vec3 points[] = {{0, 0, 0}, {1.5f, -2, 0.5f}, {-3, 1, 2}, {2, 2, -1}};
  // Matrices apply from right to left: world to camera first, then the projection.
  Mat4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
  for (const Vec3& p : points) {
    Vec3 s = cam->WorldToScreenPoint(p);
    // z on screen is the distance in front of the camera. The check is fatal, since a point at or
    // behind the near plane would make the comparisons after it meaningless.
    ASSERT_GT(s.z, cam->nearClipPlane) << "point behind the camera in case " << c.name;
    EXPECT_LT(glm::length(cam->ScreenToWorldPoint(s) - p), 1e-3f) << c.name;

    // What the GPU does with the same matrices lands on the same pixel.
    Vec4 clip = vp * Vec4(p, 1);
    // Dividing by w gives the perspective; under the orthographic projection w is 1 and the
    // division changes nothing.
    Vec2 ndc = Vec2(clip) / clip.w;
    // Maps -1..1 onto the screen width: 0.25 becomes 0.625 of 800, which is pixel 500.
    EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 800, s.x, 0.05f) << c.name;
    EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 600, s.y, 0.05f) << c.name;

    Ray r = cam->ScreenPointToRay(s);
    Vec3 toP = p - r.origin;
    // The cross product below is also zero for a ray pointing straight away from the point, so the
    // direction is checked first.
    EXPECT_GT(glm::dot(toP, r.direction), 0) << c.name;
    // For a direction of unit length this is the distance between the point and the line of the
    // ray.
    EXPECT_LT(glm::length(glm::cross(toP, r.direction)), 1e-3f) << "ray misses the point in " << c.name;

    Vec3 v = cam->WorldToViewportPoint(p);
    EXPECT_LT(glm::length(cam->ViewportToScreenPoint(v) - s), 1e-3f);
    EXPECT_LT(glm::length(cam->ScreenToViewportPoint(s) - v), 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Projections, CameraRoundTrip,
    ::testing::Values(CameraCase{"perspective", false, {0, 1, -10}, {0, 0, 0}},
                      CameraCase{"orthographic", true, {0, 1, -10}, {0, 0, 0}},
                      CameraCase{"perspective turned", false, {3, 4, -8}, {20, -15, 5}},
                      CameraCase{"orthographic turned", true, {3, 4, -8}, {20, -15, 5}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here, so "perspective turned"
      // becomes "perspective_turned". The names must also differ from each other.
      std::string n = info.param.name;
      for (auto& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(Camera, LooksAlongForwardWithXRightAndYUp) {
  testing_support::TestRuntime t;
  Screen::Set(400, 400, 160);
  auto* cam = SceneObject::Create("Camera")->AddComponent<Camera>();
  cam->transform().SetPosition(Vec3(0, 0, -10));
  Vec3 centre = cam->WorldToScreenPoint(Vec3(0, 0, 0));
  EXPECT_NEAR(centre.x, 200, 1e-3f);
  EXPECT_NEAR(centre.y, 200, 1e-3f);
  // The camera stands at z = -10 and the point at 0, so the depth is 10 in world units, not a
  // value squeezed into 0..1.
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  EXPECT_GT(cam->WorldToScreenPoint(Vec3(1, 0, 0)).x, 200);
  EXPECT_GT(cam->WorldToScreenPoint(Vec3(0, 1, 0)).y, 200);

  // Switching projection at run time: half the view height is the orthographic size.
  cam->orthographic = true;
  cam->orthographicSize = 5;
  // Size 5 covers 5 units above the centre, so y = 5 falls on the top edge, pixel 400.
  EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(0, 5, 0)).y, 400, 1e-3f);
  // Orthographic rays are parallel and differ in their origin: pixel 300 of 400 is half way from
  // the centre to the right edge, and half of 5 is 2.5.
  Ray r = cam->ScreenPointToRay(Vec3(300, 100, 0));
  EXPECT_LT(glm::length(r.direction - Vec3(0, 0, 1)), 1e-5f);
  EXPECT_NEAR(r.origin.x, 2.5f, 1e-4f);
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMain) {
  testing_support::TestRuntime t;
  auto* a = SceneObject::Create("A")->AddComponent<Camera>();
  auto* b = SceneObject::Create("B")->AddComponent<Camera>();
  // Two enabled cameras exist, but without the tag neither of them is taken as a fallback.
  EXPECT_EQ(Camera::main(), nullptr);
  b->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), b);
  b->SetEnabled(false);
  // Disabling the tagged camera leaves no main one, and it also drops out of the list of all
  // cameras.
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{a});
}

}  // namespace
