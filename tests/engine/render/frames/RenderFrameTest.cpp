// Draws the test scene in a real (hidden) window and checks pixels of the read-back frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteBatch.h"
#include "engine/scene/Runtime.h"
#include "tests/engine/render/frames/SharedWindowSuite.h"
#include "tests/engine/render/frames/TestScene.h"

namespace {

using namespace engine;

struct Frame {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  Color At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color(rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1.0f);
  }
  Color At(Vec3 screen) const { return At(static_cast<int>(screen.x), static_cast<int>(screen.y)); }
};

// A white rounded-rectangle sprite (32 × 32, corner radius 12) for nine-slicing.
std::shared_ptr<Texture> RoundedSprite() {
  static std::shared_ptr<Texture> t = [] {
    auto tex = std::make_shared<Texture>(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const float cx = std::clamp(x + 0.5f, 12.0f, 20.0f), cy = std::clamp(y + 0.5f, 12.0f, 20.0f);
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        tex->SetPixel(x, y, Color(1, 1, 1, std::clamp(12.0f - d, 0.0f, 1.0f)));
      }
    return tex;
  }();
  return t;
}

float Luma(const Color& c) {
  return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}
float Distance(const Color& a, const Color& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

class RenderFrameTest : public testgl::SharedWindowSuite {
 protected:
  void SetUp() override {
    SharedWindowSuite::SetUp();
    if (IsSkipped()) return;
    runtime_ = std::make_unique<Runtime>();
    renderer_ = runtime_->AddSystem(std::make_unique<Renderer>([] { return window_->DrawableSize(); }));
  }
  void TearDown() override {
    runtime_.reset();
    RenderSettings::Reset();
    Shader::ClearGlobals();
  }
  Frame Read() {
    Frame f;
    EXPECT_TRUE(renderer_->ReadPixels(f.rgba, f.width, f.height));
    return f;
  }
  // Saves the frame for a person to look at when LONGSHOT_RENDER_SHOTS names a folder.
  void Keep(const std::string& name) {
    if (const char* dir = std::getenv("LONGSHOT_RENDER_SHOTS"))
      renderer_->SaveScreenshot((std::filesystem::path(dir) / name).string());
  }

  std::unique_ptr<Runtime> runtime_;
  Renderer* renderer_ = nullptr;
};

TEST_F(RenderFrameTest, TestSceneShowsSkyFogShadowAndText) {
  LogCapture log;
  testgl::TestScene scene = testgl::BuildTestScene();
  auto font = SdfFont::Default();
  ASSERT_NE(font, nullptr);
  const Rect label{40, 60, 400, 60};
  const Rect button{140, 700, 200, 64};
  renderer_->AddOverlay([&](OverlayContext& ctx) {
    TextStyle style;
    style.size = 56;
    style.outlineWidth = 3;
    style.align = TextAlign::Center;
    ctx.batch.DrawText(*font, "LONGSHOT 1250m", Vec2(label.x + label.width / 2, label.y), style);
    // A button: a nine-sliced rounded sprite with its label.
    ctx.batch.DrawNineSlice(RoundedSprite(), button, {0, 0, 1, 1}, Vec4(12), Color::Hex(0x38C95A));
    TextStyle small;
    small.size = 28;
    small.align = TextAlign::Center;
    ctx.batch.DrawText(*font, "Collect", Vec2(button.x + button.width / 2, button.y + 14), small);
  });
  for (int i = 0; i < 40; ++i) {
    scene.trailHead->transform().SetPosition(Vec3(-4.0f + 0.2f * i, 2.5f + 0.03f * i, 0));
    scene.bendBone->SetLocalEulerAngles(Vec3(0, 0, 1.0f * i));
    runtime_->Frame(1.0f / 60.0f);
  }
  Keep("test_scene.png");
  const Frame f = Read();
  ASSERT_EQ(f.width, 480);
  ASSERT_EQ(f.height, 800);
  const FrameStats stats = renderer_->LastFrameStats();
  EXPECT_GT(stats.drawCalls, 10);
  EXPECT_GT(stats.triangles, 1000);
  EXPECT_EQ(stats.cameras, 2);
  EXPECT_FALSE(log.Contains("OpenGL error"));
  EXPECT_FALSE(log.Contains("does not compile"));

  // The sky's gradient: top of the frame is the deep blue end, bluer than lower down the sky.
  const Color top = f.At(240, 2);
  EXPECT_LT(Distance(top, Color::Hex(0x3E9BFF)), 0.2f) << top.r << " " << top.g << " " << top.b;
  const Vec3 horizonSky = scene.camera->WorldToScreenPoint(Vec3(0, 60, 990));
  const Color lowSky = f.At(240, static_cast<int>(horizonSky.y));
  EXPECT_GT(lowSky.r - top.r, 0.15f) << "the sky lightens towards the horizon";

  // Fog: the far ground melts into the horizon colour.
  const Vec3 farGround = scene.camera->WorldToScreenPoint(Vec3(60, 0, 600));
  EXPECT_LT(Distance(f.At(farGround), Color::Hex(0xCDEBFF)), 0.06f);
  // Near ground is grass, not fog.
  const Vec3 nearGround = scene.camera->WorldToScreenPoint(Vec3(12, 0, 0));
  EXPECT_GT(Distance(f.At(nearGround), Color::Hex(0xCDEBFF)), 0.2f);

  // Shadow: the road under the crate along the projector's axis is darker than the road beside it.
  const Vec3 down = scene.projector->transform().Forward();
  const Vec3 crate = scene.caster->transform().Position();
  const float t = (0.1f - crate.y) / down.y;
  const Vec3 shadowPoint = crate + down * t;
  const Vec3 shadowPx = scene.camera->WorldToScreenPoint(shadowPoint);
  const Vec3 litPx = scene.camera->WorldToScreenPoint(shadowPoint + Vec3(0, 0, -3.5f));
  const float shaded = Luma(f.At(shadowPx)), open = Luma(f.At(litPx));
  EXPECT_LT(shaded, open * 0.85f) << "shadow " << shaded << " open road " << open;
  EXPECT_GT(shaded, open * 0.55f) << "the shadow is 0.7 grey, not black";

  // Text: white fill pixels inside the label's box, and none just above it (plain sky).
  int white = 0;
  for (int y = static_cast<int>(label.y); y < static_cast<int>(label.y + label.height); ++y)
    for (int x = static_cast<int>(label.x); x < static_cast<int>(label.x + label.width); ++x)
      if (Luma(f.At(x, y)) > 0.97f) ++white;
  EXPECT_GT(white, 800);
  int whiteAbove = 0;
  for (int y = 5; y < static_cast<int>(label.y) - 10; ++y)
    for (int x = static_cast<int>(label.x); x < static_cast<int>(label.x + label.width); ++x)
      if (Luma(f.At(x, y)) > 0.97f) ++whiteAbove;
  EXPECT_EQ(whiteAbove, 0);

  // Sprite: the button's green fills its middle, its rounded corner lets the scene through.
  EXPECT_LT(Distance(f.At(static_cast<int>(button.x + 10), static_cast<int>(button.y + 32)), Color::Hex(0x38C95A)),
            0.02f);
  EXPECT_GT(Distance(f.At(static_cast<int>(button.x + 1), static_cast<int>(button.y + 1)), Color::Hex(0x38C95A)), 0.1f);
}

}  // namespace
