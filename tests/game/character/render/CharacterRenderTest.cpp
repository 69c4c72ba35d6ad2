// The kicker drawn in a real (hidden) window: each of the eight skins standing, and the kick.
// With LONGSHOT_RENDER_SHOTS naming a folder the frames are kept there as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "content/ContentRegistry.h"
#include "content/characters/Kicker.h"
#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Runtime.h"
#include "game/character/PlayerAnimator.h"
#include "game/character/PlayerController.h"
#include "game/shared/GameDefine.h"
#include "tests/engine/render/frames/SharedWindowSuite.h"

namespace {

using namespace engine;

// A picture read back from the renderer, four bytes per pixel, row after row. At drops the alpha
// and scales the colour to 0..1; it does no range check, so x and y must lie inside width and
// height.
struct Frame {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  Vec3 At(int x, int y) const {
    // In a picture 100 pixels wide, pixel (3, 2) starts at byte (2 × 100 + 3) × 4 = 812.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
  }
};

// Must stay the same colour as the camera's backgroundColor in SetUp, or the sky would be counted
// as part of the character.
const Vec3 kBackground = Vec3(0x3E, 0x9B, 0xFF) / 255.0f;
// The same colour as the ground plane; Measure allows a wide distance from it because the ground
// is lit.
const Vec3 kGrass = Vec3(0x79, 0xCF, 0x57) / 255.0f;

// The pixels that are neither sky nor grass: the character.
struct Silhouette {
  // The start values make the first counted pixel replace both top and bottom. With no pixel
  // counted, bottom - top is hugely negative and a height check fails.
  int count = 0;
  Vec3 mean{0};
  int top = 1 << 30, bottom = -1;
};

// Sorts each pixel by colour distance into sky, ground or figure, and gathers the count, the mean
// colour and the vertical extent of the figure in one pass.
Silhouette Measure(const Frame& f) {
  Silhouette s;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const Vec3 c = f.At(x, y);
      const float sky = glm::length(c - kBackground);
      // Lit grass varies with the light; anything green-dominant and bright counts as ground.
      const bool grass = c.g > c.r + 0.08f && c.g > c.b + 0.08f && glm::length(c - kGrass) < 0.35f;
      if (sky < 0.06f || grass) continue;
      ++s.count;
      s.mean += c;
      s.top = std::min(s.top, y);
      s.bottom = std::max(s.bottom, y);
    }
  // An empty picture keeps a zero mean instead of dividing by zero.
  if (s.count > 0) s.mean /= static_cast<float>(s.count);
  return s;
}

// Builds a small scene of camera, sun, ground and kicker on the shared window. The runtime owns
// the renderer and the scene, so the raw pointers below are valid from SetUp until TearDown resets
// runtime_.
class CharacterRenderTest : public testgl::SharedWindowSuite {
 protected:
  void SetUp() override {
    SharedWindowSuite::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one has to stop by itself
    // before it uses the window.
    if (IsSkipped()) return;
    runtime_ = std::make_unique<Runtime>();
    renderer_ = runtime_->AddSystem(std::make_unique<Renderer>([] { return window_->DrawableSize(); }));
    content::RegisterAll();
    // Render settings are global and may carry values from another test. Fog is turned off next,
    // as it would blend the flat colours Measure relies on.
    RenderSettings::Reset();
    RenderSettings::fog = false;

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camera_ = camObj->AddComponent<Camera>();
    camera_->clearFlags = CameraClearFlags::SolidColor;
    camera_->backgroundColor = Color::Hex(0x3E9BFF);
    camera_->fieldOfView = 32.0f;
    camera_->nearClipPlane = 0.1f;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles(Vec3(40, 215, 0));  // from the camera's upper left
    sun->AddComponent<Light>();
    auto ground = MeshBuilder::Plane(40, 40, 1, 1, Color::Hex(0x79CF57));
    GameObject* g = GameObject::Create("Ground");
    auto* renderer = g->AddComponent<MeshRenderer>();
    renderer->SetMesh(ground);
    auto grass = Material::Create("Lit/VertexColor");
    renderer->SetSharedMaterial(grass);

    kicker_ = content::BuildKicker();
    animator_ = kicker_->GetComponent<PlayerAnimator>();
    controller_ = kicker_->GetComponent<PlayerController>();
    animation_ = kicker_->GetComponent<Animation>();
  }
  void TearDown() override {
    // The runtime goes first, while the global settings and shader values are still in place. This
    // also runs after a skipped SetUp, where runtime_ is null and reset does nothing.
    runtime_.reset();
    RenderSettings::Reset();
    Shader::ClearGlobals();
  }
  void Look(Vec3 from, Vec3 at) {
    camera_->transform().SetPosition(from);
    camera_->transform().LookAt(at);
  }
  Frame Read() {
    Frame f;
    // An ASSERT cannot be used in a function that returns a value, so a failed read is recorded
    // and the frame is still returned.
    EXPECT_TRUE(renderer_->ReadPixels(f.rgba, f.width, f.height));
    return f;
  }
  void Keep(const std::string& name) {
    // Without the environment variable nothing is written, so an ordinary run leaves no pictures
    // behind.
    if (const char* dir = std::getenv("LONGSHOT_RENDER_SHOTS")) {
      std::filesystem::create_directories(dir);
      renderer_->SaveScreenshot((std::filesystem::path(dir) / name).string());
    }
  }

  std::unique_ptr<Runtime> runtime_;
  Renderer* renderer_ = nullptr;
  Camera* camera_ = nullptr;
  GameObject* kicker_ = nullptr;
  PlayerAnimator* animator_ = nullptr;
  PlayerController* controller_ = nullptr;
  Animation* animation_ = nullptr;
};

TEST_F(CharacterRenderTest, EachCharacterStandsAsADistinctPerson) {
  Look(Vec3(1.5f, 1.35f, 4.6f), Vec3(0, 0.9f, 0));
  std::map<std::string, Silhouette> looks;
  for (int i = 0; i < 8; ++i) {
    const std::string name = GameDefine::PlayerModelName[static_cast<size_t>(i)];
    controller_->ReShowCharacter(i);
    // Restarting the idle gives each skin the same pose after the same 20 frames, so the pictures
    // differ by character and not by moment.
    animator_->PlayIdelAnimation();
    runtime_->RunFrames(20);
    Keep("character_" + std::to_string(i) + "_" + name + ".png");
    const Silhouette s = Measure(Read());
    // A whole standing figure: tall on screen and plenty of pixels.
    EXPECT_GT(s.count, 15000) << name;
    EXPECT_GT(s.bottom - s.top, 450) << name;
    looks[name] = s;
  }
  // Every two characters differ in their overall colour.
  for (auto a = looks.begin(); a != looks.end(); ++a)
    for (auto b = std::next(a); b != looks.end(); ++b)
      EXPECT_GT(glm::length(a->second.mean - b->second.mean), 0.03f) << a->first << " vs " << b->first;
}

TEST_F(CharacterRenderTest, TheKickSwingsTheLegThroughTheBall) {
  // A ball where the foot meets it, seen from the kicking side.
  GameObject* ball = GameObject::Create("Ball");
  auto* ballRenderer = ball->AddComponent<MeshRenderer>();
  ballRenderer->SetMesh(MeshBuilder::Icosphere(0.11f, 1, Color::Hex(0xF4F4F4)));
  ballRenderer->SetSharedMaterial(Material::Create("Lit/VertexColor"));
  const Vec3 strike = content::KickerStrikePoint();
  // The centre is one radius, 0.11, above the ground, so the ball rests on it, a little beyond the
  // strike point in the kick's direction.
  ball->transform().SetPosition(Vec3(strike.x, 0.11f, strike.z + 0.1f));
  // The camera looks along x, so the forward motion of the leg along z runs across the picture.
  Look(Vec3(6.0f, 1.0f, 1.15f), Vec3(0, 0.8f, 1.05f));
  runtime_->RunFrames(2);

  AnimationState* kick = animation_->GetState("faqiu");
  std::vector<Frame> frames;
  const std::pair<float, const char*> moments[] = {{0.5f, "kick_1_plant.png"},
                                                   {content::KickerStrikeTime(), "kick_2_strike.png"},
                                                   {0.68f, "kick_3_follow_through.png"}};
  for (const auto& [time, file] : moments) {
    animation_->Play("faqiu");
    // At speed 0 the two frames that follow draw the pose without moving the clip on, so each
    // picture shows exactly the listed time.
    kick->speed = 0.0f;  // hold the moment
    kick->SetTime(time);
    runtime_->RunFrames(2);
    Keep(file);
    frames.push_back(Read());
  }
  // The body changes between the moments: a good share of the pixels differ.
  for (size_t i = 1; i < frames.size(); ++i) {
    int changed = 0;
    // Samples the red channel of every seventh pixel (28 bytes apart), so 800 changed samples
    // stand for roughly 5600 pixels. The p + 3 bound keeps to whole pixels.
    for (size_t p = 0; p + 3 < frames[i].rgba.size(); p += 4 * 7)
      if (std::abs(frames[i].rgba[p] - frames[i - 1].rgba[p]) > 30) ++changed;
    EXPECT_GT(changed, 800) << "moment " << i;
  }
}

}  // namespace
