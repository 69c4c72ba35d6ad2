// Draws the sample screens in a real (hidden) window and checks pixels of the read-back frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Renderer.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/render/frames/GlTestWindow.h"
#include "tests/engine/ui/SampleScreen.h"

namespace {

using namespace engine;
using namespace engine::ui;

struct Pixel {
  int r, g, b;
};

// Runs its tests once for each window size in the list at the end, so positions are given on the
// interface plane and converted for the real size.
class UIRenderTest : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override {
    std::string why;
    window_ = testgl::OpenWindow(&why, GetParam().x, GetParam().y);
    // A skip here also skips the test body, but TearDown still runs, with the pointers still
    // empty.
    if (!window_) GTEST_SKIP() << why;
    runtime_ = std::make_unique<Runtime>();
    renderer_ = runtime_->AddSystem(std::make_unique<Renderer>([this] { return window_->DrawableSize(); }));
    window_->PumpEvents(runtime_->GetInput());
    ASSERT_TRUE(UIAtlas::Default()) << "the atlas is built with the toolkit";
    ASSERT_TRUE(InstallDefaultFont());
    UIRenderer::Install(*renderer_);
    root_ = GameObject::Create("UI Root");
    root_->AddComponent<UIRoot>();
    // Taken from the window instead of the parameter, because the pixels read back have the
    // drawable size.
    size_ = window_->DrawableSize();
  }
  void TearDown() override {
    // The runtime goes first: its renderer holds a function that asks the window for its size.
    runtime_.reset();
    window_.reset();
  }
  Pixel At(const std::vector<uint8_t>& rgba, int w, Vec2 plane) const {
    // Interface plane → pixels (the plane is 800 high).
    const float k = static_cast<float>(size_.y) / 800.0f;
    // At 1080 × 1920 the factor k is 2.4, so the plane point (25, −255) reads the pixel (600,
    // 1572). At 480 × 800 k is 1 and the same point is (265, 655).
    const int x = static_cast<int>(size_.x * 0.5f + plane.x * k);
    const int y = static_cast<int>(size_.y * 0.5f - plane.y * k);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  void Keep(const std::string& name) {
    // Pictures are saved only when the environment names a folder; otherwise this does nothing.
    if (const char* dir = std::getenv("LONGSHOT_RENDER_SHOTS"))
      renderer_->SaveScreenshot((std::filesystem::path(dir) / name).string());
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Runtime> runtime_;
  Renderer* renderer_ = nullptr;
  GameObject* root_ = nullptr;
  glm::ivec2 size_{0};
};

TEST_P(UIRenderTest, DrawsTheScreensInFewCalls) {
  // The plane is always 800 high, so only its width follows the window: half of it is 240 at 480 ×
  // 800 and 225 at 1080 × 1920.
  const float halfWidth = 400.0f * size_.x / size_.y;
  sample::Screens screens = sample::Build(root_, halfWidth);
  // The main screen is measured alone first; its colours are the reference for the dimming check
  // below.
  screens.dialog->SetActive(false);
  runtime_->RunFrames(2);
  const std::string tag = std::to_string(size_.x) + "x" + std::to_string(size_.y);
  Keep("ui_main_" + tag + ".png");
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer_->ReadPixels(rgba, w, h));
  // The upgrade button is the accent orange; the green bar fills its left part only.
  const Pixel upgrade = At(rgba, w, {95 - 70, -400 + 165 - 20});
  EXPECT_NEAR(upgrade.r, 0xFF, 24);
  EXPECT_NEAR(upgrade.g, 0x8A, 30);
  const Pixel fill = At(rgba, w, {-50, 400 - 112 - 4});
  EXPECT_GT(fill.g, fill.r + 60);
  const Pixel empty = At(rgba, w, {130, 400 - 112 - 6});
  EXPECT_LT(empty.g, fill.g);
  // Read before the dialog is shown, so that only the main screen's calls count.
  const int mainCalls = UISystem::Get().LastStats().drawCalls;
  EXPECT_LE(mainCalls, 8) << "one atlas and one font should draw the screen in a handful of calls";

  screens.dialog->SetActive(true);
  runtime_->RunFrames(2);
  Keep("ui_dialog_" + tag + ".png");
  ASSERT_TRUE(renderer_->ReadPixels(rgba, w, h));
  // The card is white, the collect button green, the backdrop dims what is behind it.
  const Pixel card = At(rgba, w, {-150, 150});
  EXPECT_GT(card.r, 230);
  EXPECT_GT(card.b, 230);
  const Pixel collect = At(rgba, w, {-130, -40 - 20});
  EXPECT_NEAR(collect.g, 0xC9, 30);
  EXPECT_LT(collect.r, 110);
  // The same point as the upgrade button above, now behind the backdrop. Its red must drop by more
  // than 60.
  const Pixel dimmed = At(rgba, w, {95 - 70, -400 + 165 - 20});
  EXPECT_LT(dimmed.r, upgrade.r - 60);
}

INSTANTIATE_TEST_SUITE_P(Sizes, UIRenderTest, ::testing::Values(glm::ivec2(480, 800), glm::ivec2(1080, 1920)),
                         [](const auto& param) {
                           return std::to_string(param.param.x) + "x" + std::to_string(param.param.y);
                         });

}  // namespace
