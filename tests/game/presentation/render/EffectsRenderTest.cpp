// Effects and shadows in real frames of the whole game (a hidden 480 × 800 window): the kicker's
// and the ball's shadows darken the grass at the tee, and a car smash, a gold burst, the Perfect
// flash, a bounce ring and fireworks each show on screen. With LONGSHOT_RENDER_SHOTS naming a
// folder the frames are kept there as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/ball/Ball.h"
#include "game/presentation/FxManager.h"
#include "game/presentation/RealTimeShadow.h"
#include "game/presentation/RealTimeShadowBall.h"
#include "tests/engine/render/frames/SharedWindowSuite.h"
#include "tests/game/presentation/support/InProcessGame.h"

namespace {

using engine::Vec3;

struct Frame {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  Vec3 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
  }
  float Luma(int x, int y) const { return glm::dot(At(x, y), Vec3(0.299f, 0.587f, 0.114f)); }
};

bool Grass(Vec3 c) {
  return c.g > c.r + 0.05f && c.g > c.b + 0.05f;
}

// Pixels in a box, around a centre, that pass a test.
template <class Test>
int Count(const Frame& f, engine::Vec2 centre, int half, Test test) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(centre.y) - half);
       y < std::min(f.height, static_cast<int>(centre.y) + half); ++y)
    for (int x = std::max(0, static_cast<int>(centre.x) - half);
         x < std::min(f.width, static_cast<int>(centre.x) + half); ++x)
      if (test(x, y)) ++n;
  return n;
}

class EffectsRender : public testgl::SharedWindowSuite {
 protected:
  void SetUp() override {
    SharedWindowSuite::SetUp();
    if (IsSkipped()) return;
    // The world at rest, the kicker idling at the tee.
    game = std::make_unique<InProcessGame>("wait 3\nquit\n", "high", window_);
    ASSERT_EQ(game->RunScript(), 0) << game->error;
    engine::Time::SetTimeScale(0.0f);  // frames from here on show the same pose
    fx = FxManager::HasInstance() ? FxManager::Instance() : nullptr;
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    game.reset();
  }
  Frame Render(const char* shot = nullptr, int frames = 1) {
    for (int i = 0; i < frames; ++i) game->runtime->Frame(1.0f / 60.0f);
    Frame f;
    EXPECT_TRUE(game->renderer->ReadPixels(f.rgba, f.width, f.height));
    if (const char* dir = std::getenv("LONGSHOT_RENDER_SHOTS"); dir && shot) {
      std::filesystem::create_directories(dir);
      game->renderer->SaveScreenshot((std::filesystem::path(dir) / shot).string());
    }
    return f;
  }
  // Advances real and game time (the effects of the interface run on real time).
  Frame Play(float seconds, const char* shot) {
    engine::Time::SetTimeScale(1.0f);
    const int frames = std::max(1, static_cast<int>(seconds * 60.0f + 0.5f));
    Frame f = Render(shot, frames);
    engine::Time::SetTimeScale(0.0f);
    return f;
  }
  engine::Vec2 OnScreen(Vec3 world) const {
    const engine::Vec3 p = engine::Camera::Main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  std::unique_ptr<InProcessGame> game;
  FxManager* fx = nullptr;
};

TEST_F(EffectsRender, TheKickersAndTheBallsShadowsDarkenTheGrassAtTheTee) {
  RealTimeShadow* kicker = RealTimeShadow::Instance();
  RealTimeShadowBall* ball = RealTimeShadowBall::Instance();
  ASSERT_TRUE(kicker && ball) << "both shadows made at the tee";
  ASSERT_TRUE(kicker->shadow.Drawing() && ball->shadow.Drawing());
  const Frame on = Render("tee_shadows.png");
  kicker->DisableRealTimeShadow();
  ball->DisableRealTimeShadow();
  const Frame off = Render();
  kicker->EnableRealTimeShadow();
  ball->EnableRealTimeShadow();

  // Shadowed: grass without the shadows, clearly darker with them.
  auto shadowed = [&](int x, int y) { return Grass(off.At(x, y)) && on.Luma(x, y) < 0.85f * off.Luma(x, y); };
  const engine::Vec2 feet = OnScreen(kicker->shadow.TargetRenderObjList[0]->transform().Position());
  const int underKicker = Count(on, feet, 90, shadowed);
  EXPECT_GT(underKicker, 150) << "the kicker's shadow on the grass by its feet at " << feet.x << ", " << feet.y;
  const engine::Vec2 tee = OnScreen(Ball::BALL_GENERATE_POINT);
  // The ball's shadow falls mostly behind the ball, away from the camera: a sliver shows.
  EXPECT_GT(Count(on, tee, 30, shadowed), 4) << "the ball's shadow on the tee's grass";

  // The shadowed pixels against the unshadowed grass beside them, in the same frame.
  float dark = 0.0f, light = 0.0f;
  int nDark = 0, nLight = 0;
  for (int y = static_cast<int>(feet.y) - 90; y < static_cast<int>(feet.y) + 90; ++y)
    for (int x = static_cast<int>(feet.x) - 90; x < static_cast<int>(feet.x) + 90; ++x) {
      if (x < 0 || y < 0 || x >= on.width || y >= on.height || !Grass(off.At(x, y))) continue;
      if (shadowed(x, y)) {
        dark += on.Luma(x, y);
        ++nDark;
      } else if (Grass(on.At(x, y))) {
        light += on.Luma(x, y);
        ++nLight;
      }
    }
  ASSERT_GT(nDark, 0);
  ASSERT_GT(nLight, 0);
  EXPECT_LT(dark / static_cast<float>(nDark), 0.85f * light / static_cast<float>(nLight))
      << "the pixels under the kicker are darker than the grass beside them";
}

TEST_F(EffectsRender, ASmashedCarBurstsIntoSmokeAndShards) {
  ASSERT_NE(fx, nullptr);
  // The nearest car on the road ahead beyond the hill's edge, smashed as the ball smashes one.
  engine::GameObject* car = nullptr;
  for (engine::GameObject* c : engine::GameObject::FindGameObjectsWithTag("Cars")) {
    const Vec3 p = c->transform().Position();
    if (c->ActiveInHierarchy() && p.z > 110.0f && p.z < 200.0f && std::fabs(p.x) < 12.0f &&
        (!car || p.z < car->transform().Position().z))
      car = c;
  }
  ASSERT_NE(car, nullptr);
  const Vec3 at = car->transform().Position();
  const Frame before = Render();
  car->SetActive(false);
  fx->ShowSmokeFx(at);
  const Frame after = Play(0.2f, "car_smash.png");
  const engine::Vec2 c = OnScreen(at);
  // The pale dust over the dark road (the car's going away only darkens its place).
  const int dust = Count(after, c, 40, [&](int x, int y) { return after.Luma(x, y) > before.Luma(x, y) + 0.1f; });
  EXPECT_GT(dust, 60) << "smoke round the car at " << c.x << ", " << c.y;
}

TEST_F(EffectsRender, GoldBurstFlashBounceRingAndFireworksShow) {
  ASSERT_NE(fx, nullptr);
  const Frame before = Render("before_effects.png");
  auto golden = [](Vec3 c) { return c.r > 0.75f && c.g > 0.45f && c.g < 0.9f && c.b < 0.45f; };

  fx->NormalGoldFxShow();
  const Frame gold = Play(0.25f, "gold_burst.png");
  const engine::Vec2 middle(240.0f, 300.0f);
  const int goldBefore = Count(before, middle, 200, [&](int x, int y) { return golden(before.At(x, y)); });
  const int goldAfter = Count(gold, middle, 200, [&](int x, int y) { return golden(gold.At(x, y)); });
  EXPECT_GT(goldAfter, goldBefore + 300) << "gold sparkles over the middle of the screen";
  Play(1.5f, nullptr);  // the burst ends

  fx->DoubleGoldFxShow();
  Play(0.3f, "double_gold_burst.png");
  Play(1.8f, nullptr);

  fx->PlayHitCamera();
  const Frame flash = Play(1.0f / 60.0f, "perfect_flash.png");
  float darkBefore = 0.0f, darkFlash = 0.0f;
  for (int y = 0; y < flash.height; y += 8)
    for (int x = 0; x < flash.width; x += 8) {
      darkBefore += 1.0f - before.Luma(x, y);
      darkFlash += 1.0f - flash.Luma(x, y);
    }
  EXPECT_LT(darkFlash, darkBefore * 0.5f) << "the whole screen whitens";
  const Frame afterFlash = Play(0.4f, nullptr);
  EXPECT_FALSE(fx->HitCamera->gameObject().ActiveSelf());

  // A ring on the hill in front of the ball, as a tap bounce on the ground would make.
  const Vec3 contact(0.0f, 20.25f, 2.5f);
  fx->ShowBounce(contact, Vec3(0, 1, 0));
  const Frame ring = Play(0.12f, "bounce_ring.png");
  const engine::Vec2 r = OnScreen(contact);
  const int bright = Count(ring, r, 60, [&](int x, int y) { return ring.Luma(x, y) > afterFlash.Luma(x, y) + 0.12f; });
  EXPECT_GT(bright, 80) << "the ring's sparks round " << r.x << ", " << r.y;
  Play(0.6f, nullptr);

  fx->ShowFireworks(Vec3(0.5f, 0.6f, 0.0f), false);
  const Frame fireworks = Play(0.9f, "fireworks.png");
  const int coloured = Count(fireworks, engine::Vec2(240.0f, 280.0f), 220,
                             [&](int x, int y) { return glm::length(fireworks.At(x, y) - before.At(x, y)) > 0.25f; });
  EXPECT_GT(coloured, 800) << "firework sparks over the upper half";
}

}  // namespace
