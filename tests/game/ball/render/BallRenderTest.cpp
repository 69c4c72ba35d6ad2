// Real frames of the kick: the kicker, the ball on the tee and the sweeping arrow; then the ball in
// the air with its perfect trail. Saved as PNGs when LONGSHOT_RENDER_SHOTS names a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/characters/Kicker.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Resources.h"
#include "tests/engine/render/frames/SharedWindowSuite.h"
#include "tests/game/ball/support/BallScene.h"

namespace {

using engine::Color;
using engine::Vec3;

// Renders the kick scene in a window, reads the pixels back and judges them by colour and by how
// many change between two frames. The fixture adds a renderer to the KickScene's runtime, dresses
// the invisible test ground with meshes and places a camera. Each test then runs frames, reads a
// Frame and uses the camera's world-to-screen projection to find where to sample. Screen y grows
// downwards, and projected points serve directly as pixel indices. Counts of pixels with
// tolerances are used, so no stored reference image is needed.
struct Frame {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  Color At(int x, int y) const {
    // Clamping lets callers sample around a point near the border: a position outside the picture
    // gives the nearest edge pixel.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Rows follow one another with four bytes a pixel, so in a frame 480 wide pixel (2, 1) starts
    // at byte (480 + 2) * 4 = 1928. Alpha is not read.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color(rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f);
  }
};

// The largest difference in a single channel, not a sum: (1, 0.5, 0) against (0.9, 0.2, 0) gives
// 0.3.
float Distance(const Color& a, const Color& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The object takes its name from the mesh, so the name has to be read before the mesh is moved
// into the renderer.
void Shape(std::shared_ptr<engine::Mesh> mesh, Vec3 at) {
  engine::GameObject* object = engine::GameObject::Create(mesh->name);
  object->transform().SetPosition(at);
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(std::move(mesh));
  renderer->SetSharedMaterial(engine::Material::Create("Lit/VertexColor"));
}

// What the eye sees of the test ground: the grassy hill, the road with its lines, the verges.
void DressTheGround() {
  engine::RenderSettings::Reset();
  engine::RenderSettings::fogStartDistance = 150.0f;
  engine::RenderSettings::fogEndDistance = 900.0f;
  engine::RenderSettings::skybox = engine::Material::Create("Skybox/Gradient");
  engine::GameObject* sun = engine::GameObject::Create("Sun");
  sun->transform().SetEulerAngles(Vec3(50, 35, 0));
  sun->AddComponent<engine::Light>();
  // The grass lies at -0.02, the road's top at 0.02 and the lines' tops at 0.045. Coinciding
  // surfaces would flicker against each other.
  Shape(engine::MeshBuilder::Plane(1120, 6000, 1, 1, Color::Hex(0x79CF57)), Vec3(0, -0.02f, 2940));
  Shape(engine::MeshBuilder::Box(Vec3(40, 0.04f, 6000), Color::Hex(0x55606E)), Vec3(0, 0.0f, 2940));
  // Marks 4 long every 12 leave gaps of 8; the last is centred at z = 10 + 12 * 199 = 2398.
  for (int i = 0; i < 200; ++i)
    Shape(engine::MeshBuilder::Box(Vec3(0.3f, 0.05f, 4), Color::Hex(0xF4F4F4)), Vec3(0, 0.02f, 10.0f + 12.0f * i));
  // Same centre and size as the StartHill collider, so the visible top is at y = 20.2 where the
  // physics has it.
  Shape(engine::MeshBuilder::Box(Vec3(40, 20.2f, 24), Color::Hex(0x79CF57)), Vec3(0, 10.1f, -12));
  Shape(engine::MeshBuilder::Cylinder(0.12f, 0.16f, 0.1f, 10, Color::Hex(0xF4F4F4)), Vec3(0, 20.25f, 0));
}

class BallRenderTest : public testgl::SharedWindowSuite {
 protected:
  void SetUp() override {
    SharedWindowSuite::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop by itself.
    if (IsSkipped()) return;
    scene = std::make_unique<balltest::KickScene>();
    renderer = scene->runtime->AddSystem(std::make_unique<engine::Renderer>([] { return window_->DrawableSize(); }));
    DressTheGround();
    engine::GameObject* kicker = content::BuildKicker();
    content::PlaceKickerBehindBall(kicker, Ball::BALL_GENERATE_POINT, 0.2f);
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    camera = eye->AddComponent<engine::Camera>();
    camera->farClipPlane = 1500.0f;
    camera->fieldOfView = 55.0f;
    eye->transform().SetPosition(Vec3(0.6f, 22.4f, -4.6f));
    eye->transform().SetEulerAngles(Vec3(16, 0, 0));
  }
  void TearDown() override {
    // This also runs after a skipped setup, when the scene is still null and the reset does
    // nothing.
    scene.reset();
    engine::RenderSettings::Reset();
    engine::Shader::ClearGlobals();
  }
  Frame Read() {
    Frame f;
    EXPECT_TRUE(renderer->ReadPixels(f.rgba, f.width, f.height));
    return f;
  }
  void Keep(const std::string& name) {
    if (const char* dir = std::getenv("LONGSHOT_RENDER_SHOTS"))
      renderer->SaveScreenshot((std::filesystem::path(dir) / name).string());
  }
  // Pixels that differ between two frames.
  static int Changed(const Frame& a, const Frame& b) {
    // A channel must differ by more than 0.08, about 20 steps of 255, so slight shading noise is
    // not counted.
    int n = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        if (Distance(a.At(x, y), b.At(x, y)) > 0.08f) ++n;
    return n;
  }

  std::unique_ptr<balltest::KickScene> scene;
  engine::Renderer* renderer = nullptr;
  engine::Camera* camera = nullptr;
};

TEST_F(BallRenderTest, TeeShowsTheKickerTheBallAndTheSweepingArrow) {
  scene->runtime->RunFrames(20);
  Keep("ball_tee_sweep_a.png");
  const Frame a = Read();
  // The pixel counts below are tied to this picture size.
  ASSERT_EQ(a.width, 480);
  // The ball: around its centre the pixels are the white panels and black pentagons of ball 1.
  const Vec3 ballOnScreen = camera->WorldToScreenPoint(scene->ball->transform().Position());
  int football = 0;
  for (int dy = -5; dy <= 5; ++dy)
    for (int dx = -5; dx <= 5; ++dx) {
      const Color c = a.At(static_cast<int>(ballOnScreen.x) + dx, static_cast<int>(ballOnScreen.y) + dy);
      // White means even the lowest channel is above 0.7, black that even the highest is below
      // 0.2. The grass colour, about (0.47, 0.81, 0.34), is neither.
      if (std::min({c.r, c.g, c.b}) > 0.7f || std::max({c.r, c.g, c.b}) < 0.2f) ++football;
    }
  // The window is 11 by 11, so over 80 of 121 pixels must look like the ball.
  EXPECT_GT(football, 80);
  // The arrow sweeps: half a second later other pixels are covered.
  const float yawBefore = scene->swing->CureularAngel.y;
  scene->runtime->RunFrames(30);
  Keep("ball_tee_sweep_b.png");
  const Frame b = Read();
  EXPECT_GT(std::abs(scene->swing->CureularAngel.y - yawBefore), 5.0f);
  EXPECT_GT(Changed(a, b), 400);
}

TEST_F(BallRenderTest, InFlightTheBallIsInTheAirWithItsTrail) {
  // A sweep frozen at 0 is judged Perfect, which the perfect trail examined below depends on; it
  // must be judged before the swing.
  scene->FreezeSweepAt(0.0f);
  scene->ball->SwingTheBall();
  for (int i = 0; i < 70; ++i) {
    scene->runtime->RunFrames(1);
    const Vec3 p = scene->ball->transform().Position();
    camera->transform().SetPosition(p + Vec3(1.5f, 1.2f, -6.0f));
    camera->transform().LookAt(p + Vec3(0, 0, 4.0f));
  }
  const Vec3 p = scene->ball->transform().Position();
  ASSERT_GT(p.y, 22.0f) << "the ball is in the air";
  engine::Time::SetTimeScale(0.0f);  // hold the moment for the comparison
  // The camera was last moved after the previous frame, so one more is needed to draw from there.
  // With time stopped the ball stays at p.
  scene->runtime->RunFrames(1);
  Keep("ball_in_flight.png");
  const Frame withTrail = Read();
  const Vec3 onScreen = camera->WorldToScreenPoint(p);
  EXPECT_LT(onScreen.y, withTrail.height * 0.75f) << "above the lower quarter of the view";
  const Color ball = withTrail.At(static_cast<int>(onScreen.x), static_cast<int>(onScreen.y));
  EXPECT_GT(Distance(ball, Color::Hex(0x3E9BFF)), 0.2f) << "the ball stands out from the sky";
  // Time and camera stand still, so the pixels that change now are the trail's.
  scene->ball->perfectTrail->SetActive(false);
  scene->runtime->RunFrames(1);
  const Frame without = Read();
  EXPECT_GT(Changed(withTrail, without), 300) << "the trail covers part of the view";
}

TEST_F(BallRenderTest, GalleryOfTheSeventyBalls) {
  // Ten rows of seven, facing the camera (each design's front is +z, so they are turned round).
  camera->transform().SetPosition(Vec3(0, 100, -5.6f));
  camera->transform().SetEulerAngles(Vec3(0, 0, 0));
  // A plain known background lets the check below tell a ball from empty space by colour alone.
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = Color::Hex(0xCDEBFF);
  std::vector<Vec3> centres;
  for (int id = 1; id <= 70; ++id) {
    engine::GameObject* model = engine::Resources::Instantiate("Prefabs/Balls/Ball_" + std::to_string(id));
    ASSERT_NE(model, nullptr);
    // Ball 1 gets row 0, column 0 and ball 70 row 9, column 6, so x runs from -1.5 to 1.5 and y
    // from 102.4 down to 97.63, centred on the camera.
    const int row = (id - 1) / 7, col = (id - 1) % 7;
    const Vec3 at(-1.5f + 0.5f * col, 100.0f + 2.4f - 0.53f * row, 0.0f);
    model->transform().SetPosition(at);
    model->transform().SetEulerAngles(Vec3(-15, 180, 0));
    centres.push_back(at);
  }
  scene->runtime->RunFrames(2);
  Keep("ball_gallery.png");
  const Frame f = Read();
  // Every ball shows something other than the background at its centre's neighbourhood.
  for (size_t i = 0; i < centres.size(); ++i) {
    const Vec3 p = camera->WorldToScreenPoint(centres[i]);
    int covered = 0;
    for (int d = -4; d <= 4; ++d)
      if (Distance(f.At(static_cast<int>(p.x) + d, static_cast<int>(p.y)), Color::Hex(0xCDEBFF)) > 0.05f) ++covered;
    // Nine pixels in a horizontal line are sampled, and two may still match the background.
    EXPECT_GE(covered, 7) << "ball " << i + 1;
  }
}

}  // namespace
