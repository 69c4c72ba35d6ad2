/*
 * Checks the camera's conversions between world, viewport, screen and rays, then its aspect, the
 * choice of main camera, the projector's texture matrix and the screen's resize signal. The camera
 * tests share a fixture with a 480 × 800 screen and one tagged camera tilted slightly downwards.
 * The screen size is global, so tests that change it set it back at the end.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Projector.h"
#include "engine/render/Screen.h"
#include "tests/support/RuntimeTest.h"

namespace {

using namespace engine;

class CameraTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Screen::SetSize(480, 800);
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition(Vec3(0, 24, -10.4f));
    go->transform().SetEulerAngles(Vec3(4, 0, 0));
    camera = go->AddComponent<Camera>();
    Frames(1);
  }
  Camera* camera = nullptr;
};

TEST_F(CameraTest, ViewportRoundTripsThroughTheWorld) {
  for (bool ortho : {false, true}) {
    camera->orthographic = ortho;
    for (Vec3 p : {Vec3(0, 20.4f, 0), Vec3(15, 0, 300), Vec3(-3, 30, 5)}) {
      const Vec3 v = camera->WorldToViewportPoint(p);
      const Vec3 back = camera->ViewportToWorldPoint(v);
      // The tolerance grows with depth to allow for float error: up to 50 units it is 0.01, and
      // for the point at z = 300, about 311 deep, it is about 0.06.
      EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-2f * std::max(1.0f, v.z / 50.0f))
          << (ortho ? "ortho " : "persp ") << p.x << "," << p.y << "," << p.z;
    }
  }
}

// Viewport z is in world units, not a 0 to 1 depth value, which is what lets ViewportToWorldPoint
// undo the conversion.
TEST_F(CameraTest, ViewportZIsTheDistanceAlongTheView) {
  const Vec3 ahead = camera->transform().Position() + camera->transform().Forward() * 58.0f;
  const Vec3 v = camera->WorldToViewportPoint(ahead);
  EXPECT_NEAR(v.x, 0.5f, 1e-4f);
  EXPECT_NEAR(v.y, 0.5f, 1e-4f);
  EXPECT_NEAR(v.z, 58.0f, 1e-3f);
}

TEST_F(CameraTest, ScreenPointsRunFromTheTopLeftLikeInput) {
  const Vec3 up = camera->transform().Position() + camera->transform().Forward() * 10.0f + camera->transform().Up();
  const Vec3 right =
      camera->transform().Position() + camera->transform().Forward() * 10.0f + camera->transform().Right();
  const Vec3 s = camera->WorldToScreenPoint(up);
  EXPECT_LT(s.y, 400.0f) << "above the centre is nearer the top";
  EXPECT_NEAR(s.x, 240.0f, 1e-2f);
  EXPECT_GT(camera->WorldToScreenPoint(right).x, 240.0f);
  // Screen y grows downwards and viewport y upwards, so the top left pixel corner maps to (0, 1).
  const Vec3 v = camera->ScreenToViewportPoint(Vec3(0, 0, 5));
  EXPECT_NEAR(v.x, 0.0f, 1e-5f);
  EXPECT_NEAR(v.y, 1.0f, 1e-5f);
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughThePoint) {
  const Vec3 target(2, 20, 15);
  const Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(target));
  const Vec3 toTarget = glm::normalize(target - ray.origin);
  // The direction is measured from the ray's own origin, which is not the camera's position; this
  // bound allows about a quarter of a degree.
  EXPECT_GT(glm::dot(toTarget, ray.direction), 0.99999f);
  // Only the part along the view equals the near distance; for an off-centre ray the straight
  // distance from the camera is longer.
  EXPECT_NEAR(glm::dot(ray.origin - camera->transform().Position(), camera->transform().Forward()),
              camera->nearClipPlane, 1e-3f);
}

TEST_F(CameraTest, AspectFollowsTheScreenAndTheTarget) {
  EXPECT_NEAR(camera->Aspect(), 0.6f, 1e-5f);
  Screen::SetSize(1080, 1920);
  EXPECT_NEAR(camera->Aspect(), 0.5625f, 1e-5f);
  // A target takes over from the screen: 512 / 256 = 2, and an aspect set by hand then overrides
  // both.
  camera->targetTexture = RenderTexture::Create(512, 256);
  EXPECT_NEAR(camera->Aspect(), 2.0f, 1e-5f);
  camera->aspect = 1.0f;
  EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
  Screen::SetSize(480, 800);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(), camera);
  GameObject::Create("Other")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), camera);
  camera->SetEnabled(false);
  // The other camera is still enabled, but without the tag it does not step in.
  EXPECT_EQ(Camera::Main(), nullptr);
  camera->SetEnabled(true);
  camera->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_EQ(Camera::Active().size(), 1u);
}

TEST_F(CameraTest, ProjectorMapsItsAxisToTheTextureCentre) {
  GameObject* go = GameObject::Create("ShadowProjecter");
  go->transform().SetEulerAngles(Vec3(63, -19, 0));
  go->transform().SetPosition(Vec3(1, 2, 3));
  auto* p = go->AddComponent<Projector>();
  p->orthographicSize = 2.24f;
  p->nearClipPlane = -0.4032f;
  // Near and far span exactly 10 units, so a point 4 along the axis has depth 4.4032 / 10 =
  // 0.44032.
  p->farClipPlane = 9.5968f;
  const Vec3 onAxis = go->transform().Position() + go->transform().Forward() * 4.0f;
  const Vec4 t = p->TextureMatrix() * Vec4(onAxis, 1.0f);
  EXPECT_NEAR(t.x / t.w, 0.5f, 1e-4f);
  EXPECT_NEAR(t.y / t.w, 0.5f, 1e-4f);
  EXPECT_NEAR(t.z / t.w, (4.0f + 0.4032f) / 10.0f, 1e-4f);
  // One orthographicSize to the side lands on the texture's edge, so the size is half the
  // projected width.
  const Vec3 beside = onAxis + go->transform().Right() * 2.24f;
  EXPECT_NEAR((p->TextureMatrix() * Vec4(beside, 1.0f)).x, 1.0f, 1e-4f);
}

TEST(ScreenTest, ResizeIsAnnouncedOnlyWhenTheSizeChanges) {
  Screen::SetSize(480, 800);
  int calls = 0;
  const int id = Screen::OnResize().Add([&](int w, int h) {
    ++calls;
    EXPECT_EQ(w, 1080);
    EXPECT_EQ(h, 1920);
  });
  // Three calls, one announcement: the repeat changes nothing and a zero width is refused.
  Screen::SetSize(1080, 1920);
  Screen::SetSize(1080, 1920);
  Screen::SetSize(0, 100);  // ignored
  EXPECT_EQ(calls, 1);
  // Removed before the size is put back: the handler expects 1080 × 1920, and it refers to a local
  // that ends with this test.
  Screen::OnResize().Remove(id);
  Screen::SetSize(480, 800);
}

}  // namespace
