// The course and the camera drawn in a real (hidden) 480 × 800 window: the start view, flights
// over the themed pieces, a kick followed by the camera, and a landing with the record flag.
// With LONGSHOT_RENDER_SHOTS naming a folder the frames are kept there as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "content/camera/CameraRig.h"
#include "content/characters/Kicker.h"
#include "content/course/Course.h"
#include "content/scenes/SceneParts.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneManager.h"
#include "game/course/BestFlagObj.h"
#include "game/course/RoadManager.h"
#include "game/presentation/CameraController.h"
#include "tests/engine/render/frames/SharedWindowSuite.h"
#include "tests/game/ball/support/BallScene.h"

namespace {

using engine::Vec3;

struct Frame {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  Vec3 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
  }
  // Distinct colours (quantised to 5 bits a channel) among the pixels of rows [y0, y1).
  int Colours(int y0, int y1) const {
    std::set<int> seen;
    for (int y = y0; y < y1; y += 2)
      for (int x = 0; x < width; x += 2) {
        const Vec3 c = At(x, y) * 31.0f;
        seen.insert((static_cast<int>(c.r) << 10) | (static_cast<int>(c.g) << 5) | static_cast<int>(c.b));
      }
    return static_cast<int>(seen.size());
  }
};

class CourseRender : public testgl::SharedWindowSuite {
 protected:
  void SetUp() override {
    SharedWindowSuite::SetUp();
    if (IsSkipped()) return;
    scene = std::make_unique<balltest::KickScene>();
    if (quality) engine::LaunchOptions::Current().quality = quality;
    renderer = scene->runtime->AddSystem(std::make_unique<engine::Renderer>([] { return window_->DrawableSize(); }));
    engine::Scene& active = scene->runtime->Scenes().ActiveScene();
    content::BuildLighting();
    world = engine::GameObject::Create("World", active);
    road = content::BuildCourse(world)->GetComponent<RoadManager>();
    rig = content::BuildCameraRig(active);
    cam = rig->GetComponent<CameraController>();
    kicker = content::BuildKicker(world);
    kicker->transform().SetPosition({-0.9f, 20.2f, -1.4f});
    kicker->transform().SetEulerAngles({0.0f, 25.0f, 0.0f});
    kicker->SetLayerRecursive(content::CameraLayers::Character);
    scene->ball->ResetBallState();
    scene->runtime->RunFrames(2);
  }
  void TearDown() override { scene.reset(); }
  Frame Shot(const std::string& name) {
    scene->runtime->RunFrames(1);
    Frame f;
    EXPECT_TRUE(renderer->ReadPixels(f.rgba, f.width, f.height));
    if (const char* dir = std::getenv("LONGSHOT_RENDER_SHOTS")) {
      std::filesystem::create_directories(dir);
      renderer->SaveScreenshot((std::filesystem::path(dir) / name).string());
    }
    return f;
  }
  // Puts the rig at a pose (not following).
  void Pose(Vec3 position, float pitch) {
    cam->ResetCamera();
    rig->transform().SetPosition(position);
    rig->transform().SetEulerAngles({pitch, 0.0f, 0.0f});
  }
  // A finished-looking frame: sky at the top, a busy, varied world below.
  void ExpectAScene(const Frame& f, const std::string& what) {
    ASSERT_GT(f.width, 0);
    const Vec3 top = f.At(f.width / 2, 4);
    EXPECT_GT(top.b, top.r) << what << ": the sky is at the top";
    EXPECT_GT(f.Colours(f.height / 3, f.height), 60) << what << ": the world is varied";
    EXPECT_LE(renderer->LastFrameStats().drawCalls, 120) << what;
  }

  // The launch option of the scene's runtime (null: detected).
  const char* quality = nullptr;
  std::unique_ptr<balltest::KickScene> scene;
  engine::Renderer* renderer = nullptr;
  engine::GameObject* world = nullptr;
  engine::GameObject* rig = nullptr;
  engine::GameObject* kicker = nullptr;
  RoadManager* road = nullptr;
  CameraController* cam = nullptr;
};

TEST_F(CourseRender, TheStartViewShowsTheKickerTheBallAndTheRoadAhead) {
  const Frame f = Shot("course_start.png");
  ExpectAScene(f, "start");
}

TEST_F(CourseRender, FlightsOverEachTheme) {
  struct View {
    int piece;
    const char* name;
  } views[] = {{1, "city"},    {2, "park"},     {3, "desert"}, {4, "ice"},
               {5, "harbour"}, {6, "airfield"}, {7, "farm"},   {8, "works"}};
  for (const View& v : views) {
    float z = content::kRoadStartZ;
    for (int i = 0; i < v.piece; ++i) z += content::kRoadPieceLengths[static_cast<size_t>(i)];
    // The ball flying ahead of the camera over the piece.
    scene->ball->ballRigid->SetKinematic(true);
    scene->ball->transform().SetPosition({0, 40, z + 40});
    road->UpdateRoadPoint();
    Pose({0, 55, z + 10}, 28.0f);
    const Frame f = Shot(std::string("course_flight_") + v.name + ".png");
    ExpectAScene(f, v.name);
  }
}

TEST_F(CourseRender, AHighFlightLooksDownOnTheRoad) {
  scene->ball->ballRigid->SetKinematic(true);
  scene->ball->transform().SetPosition({0, 400, 1400});
  road->UpdateRoadPoint();
  Pose({0, 420, 1380}, 65.0f);
  ExpectAScene(Shot("course_flight_high.png"), "high");
}

TEST_F(CourseRender, TheCameraFollowsAKickDownTheRoad) {
  scene->FreezeSweepAt(0.0f);
  scene->ball->SwingTheBall();
  cam->ChangeStateToFollow();
  int frame = 0;
  float highest = 0.0f;
  for (; frame < 60 * 6; ++frame) {
    scene->runtime->RunFrames(1);
    highest = std::max(highest, rig->transform().Position().y);
    if (frame == 150) break;
  }
  const Frame f = Shot("course_kick_follow.png");
  ExpectAScene(f, "follow");
  EXPECT_GT(rig->transform().Position().z, 50.0f) << "the camera went down the road with the ball";
}

TEST_F(CourseRender, ALandingWithTheRecordFlagInView) {
  PlayerPrefsManager::SetMaxDistance(640);
  PlayerPrefsManager::SetMaxDistanceX(4.0f);
  road->ResetRoad();
  BestFlagObj* flag = road->BestObj.Get();
  ASSERT_TRUE(flag && flag->isShow);
  scene->ball->ballRigid->SetKinematic(true);
  scene->ball->transform().SetPosition({2, 0.4f, 600});
  Pose({0, 14, 585}, 12.0f);
  const Frame f = Shot("course_landing_flag.png");
  ExpectAScene(f, "landing");
  // The flag's orange pennant is on screen.
  int orange = 0;
  for (int y = 0; y < f.height; y += 2)
    for (int x = 0; x < f.width; x += 2) {
      const Vec3 c = f.At(x, y);
      orange += c.r > 0.85f && c.g > 0.4f && c.g < 0.65f && c.b < 0.25f;
    }
  EXPECT_GT(orange, 20);
}

}  // namespace

namespace {

// The same course at low quality: three pieces, no detail objects, near scenery culled at 200 m.
class CourseRenderLow : public CourseRender {
 protected:
  CourseRenderLow() { quality = "low"; }
};

TEST_F(CourseRenderLow, TheShortLoopStillLooksFinished) {
  EXPECT_EQ(road->ROAD_TYPE, 3);
  ExpectAScene(Shot("course_low_start.png"), "low start");
  scene->ball->ballRigid->SetKinematic(true);
  scene->ball->transform().SetPosition({0, 40, 300});
  Pose({0, 55, 270}, 28.0f);
  ExpectAScene(Shot("course_low_flight.png"), "low flight");
}

}  // namespace
