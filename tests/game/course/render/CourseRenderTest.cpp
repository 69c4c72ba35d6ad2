// The course and the camera drawn in a real (hidden) 480 × 800 window: the start view, flights
// over the themed pieces, a kick followed by the camera, and a landing with the record flag.
// With LONGSHOT_RENDER_SHOTS naming a folder the frames are kept there as PNGs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "content/balls/BallContent.h"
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
#include "game/ball/SwingController.h"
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

// The swing arrow as the player sees it on the tee, each of the six skins: it stands out from the
// grass around it (its dark outline by luminance, its fill by colour), it is large on screen, and
// its turn shows at a glance. Its pixels are those that change when it is hidden.
TEST_F(CourseRender, EveryArrowSkinStandsOutFromTheGrassAtTheTee) {
  content::PlaceKickerBehindBall(kicker, {0.0f, 20.4f, 0.0f}, content::BallTuning::flightRadius);
  cam->ResetCamera();
  SwingController* swing = scene->swing;
  swing->isSwingNow = false;  // held where the test turns it
  auto luminance = [](Vec3 c) {
    auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
  };
  struct Pixels {
    int count = 0, dark = 0, x0 = 1 << 30, x1 = -1;
    float centreX = 0, under = 0, outline = 0, colourGap = 0;
  };
  auto measure = [&](int skin, float yaw) {
    swing->ChangeArrow(skin);
    swing->ArrowTra()->SetLocalEulerAngles({0.0f, yaw, 0.0f});
    const Frame shown = Shot("arrow" + std::to_string(skin) + "_" + std::to_string(static_cast<int>(yaw)) + ".png");
    swing->SetObjectActive(false);
    const Frame hidden = Shot("arrow_hidden.png");
    swing->SetObjectActive(true);
    Pixels p;
    Vec3 underSum(0.0f);
    float darkSum = 0.0f;
    for (int y = 0; y < shown.height; ++y)
      for (int x = 0; x < shown.width; ++x) {
        const Vec3 a = shown.At(x, y), b = hidden.At(x, y);
        const float gap = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        if (gap < 0.12f) continue;
        ++p.count;
        p.centreX += static_cast<float>(x);
        p.x0 = std::min(p.x0, x);
        p.x1 = std::max(p.x1, x);
        p.colourGap += glm::length(a - b);
        underSum += b;
        if (luminance(a) < 0.05f) {
          ++p.dark;
          darkSum += luminance(a);
        }
      }
    if (p.count == 0) return p;
    p.centreX /= static_cast<float>(p.count);
    p.colourGap /= static_cast<float>(p.count);
    p.under = luminance(underSum / static_cast<float>(p.count));
    p.outline = p.dark > 0 ? darkSum / static_cast<float>(p.dark) : 1.0f;
    return p;
  };
  for (int skin = 0; skin < 6; ++skin) {
    SCOPED_TRACE("arrow " + std::to_string(skin));
    const Pixels straight = measure(skin, 0.0f);
    // Large: a good share of the screen around the ball.
    EXPECT_GT(straight.count, 2500);
    EXPECT_GT(straight.x1 - straight.x0, 90);
    // What lies under it is the grass (green, bright), and the outline stands out from it by
    // luminance, 3 : 1 at least; the arrow as a whole differs from it strongly in colour.
    const float contrast = (straight.under + 0.05f) / (straight.outline + 0.05f);
    EXPECT_GE(contrast, 3.0f) << "grass " << straight.under << ", outline " << straight.outline;
    EXPECT_GT(straight.dark, straight.count / 12) << "a dark outline rings it";
    EXPECT_GT(straight.colourGap, 0.45f);
    // Its turn reads: the full sweep to either side moves it well across the screen.
    const Pixels left = measure(skin, -SwingController::HALF_OF_MAX_ANGEL);
    const Pixels right = measure(skin, SwingController::HALF_OF_MAX_ANGEL);
    EXPECT_GT(right.centreX - left.centreX, 60.0f);
  }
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
