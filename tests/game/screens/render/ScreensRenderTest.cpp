#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <tuple>
#include <vector>

#include "content/ContentRegistry.h"
#include "content/interface/GameInterface.h"
#include "content/scenes/SceneParts.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameController.h"
#include "game/progression/DataManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIWidgetFit.h"
#include "game/screens/UI_Accounts.h"
#include "game/screens/UI_Ball.h"
#include "game/screens/UI_Character.h"
#include "game/screens/UI_Guide.h"
#include "game/screens/UI_Mission.h"
#include "game/screens/UI_Setting.h"
#include "game/shared/UIController.h"
#include "tests/engine/render/frames/GlTestWindow.h"
#include "tests/game/screens/GameScreens.h"

using namespace engine;

namespace {

struct Rgb {
  int r, g, b;
};

// The game interface over an empty frame in a real window, drawn as the game draws it.
class ScreensRender : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override {
    std::string why;
    window_ = testgl::OpenWindow(&why, GetParam().x, GetParam().y);
    if (!window_) GTEST_SKIP() << "no display: " << why;
    // A fresh world (empty profile, the screens' defaults) with the game's content.
    runtime_ = std::make_unique<Runtime>();
    content::RegisterAll();
    window_->PumpEvents(runtime_->GetInput());
    const glm::ivec2 size = window_->DrawableSize();
    runtime_->GetInput().SetScreenSize({static_cast<float>(size.x), static_cast<float>(size.y)});
    Window* w = window_.get();
    renderer_ = runtime_->AddSystem(std::make_unique<Renderer>([w] { return w->DrawableSize(); }));
    ui::UIRenderer::Install(*renderer_);  // as the game's set-up does
    manager_ = screens_test::BuildGameScreens().manager;
  }
  void TearDown() override {
    runtime_.reset();
    window_.reset();
  }
  void Render(int frames, const std::string& shot = "screens") {
    for (int i = 0; i < frames; ++i) runtime_->Frame(1.0f / 60.0f);
    ASSERT_TRUE(renderer_->ReadPixels(rgba_, width_, height_));
    if (const char* dir = std::getenv("LONGSHOT_RENDER_SHOTS"))
      renderer_->SaveScreenshot((std::filesystem::path(dir) / (shot + "_" + std::to_string(width_) + ".png")).string());
  }
  // The frame's colour at a point of the virtual 800-high screen.
  Rgb Pixel(float vx, float vy) const {
    const float scale = static_cast<float>(height_) / 800.0f;
    const int x = static_cast<int>(vx * scale), y = static_cast<int>(vy * scale);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return Rgb{rgba_[i], rgba_[i + 1], rgba_[i + 2]};
  }
  std::unique_ptr<Window> window_;
  std::unique_ptr<Runtime> runtime_;
  Renderer* renderer_ = nullptr;
  UIManager* manager_ = nullptr;
  std::vector<uint8_t> rgba_;
  int width_ = 0, height_ = 0;
};

TEST_P(ScreensRender, TheResultDialogShowsItsButtonsInTheirColours) {
  UI_Accounts* accounts = manager_->ui_Accounts.Get();
  accounts->SetGoldAndType(false, 1234);
  accounts->PopupShow(nullptr);  // no host: no video, so the double button is disabled
  Render(40);
  EXPECT_GT(ui::UISystem::Get().LastStats().drawCalls, 0);
  // The collect button is the palette's green, the disabled double button (94 units below it,
  // and not clickable, so it has no click point) its grey, the card around them white. The
  // centres fall on the labels' text, so the samples are taken near the buttons' left ends.
  EXPECT_FALSE(ui::FindClickPoint("doubleButton"));
  const auto c = ui::FindClickPoint("collectButton");
  ASSERT_TRUE(c);
  const float scale = static_cast<float>(height_) / 800.0f;
  auto pixel = [&](float vx, float vy) {
    const int x = static_cast<int>(vx * scale), y = static_cast<int>(vy * scale);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return Rgb{rgba_[i], rgba_[i + 1], rgba_[i + 2]};
  };
  // The card shrinks on screens narrower than 480 : 800.
  const float k = ScaleUI::Scale({static_cast<float>(width_), static_cast<float>(height_)});
  const Rgb green = pixel(c->x - 140.0f * k, c->y + 10.0f * k);
  EXPECT_GT(green.g, green.r + 60) << green.r << "," << green.g << "," << green.b;
  EXPECT_GT(green.g, green.b + 60);
  const Rgb grey = pixel(c->x - 140.0f * k, c->y + (94.0f + 10.0f) * k);
  EXPECT_NEAR(grey.r, grey.g, 30) << grey.r << "," << grey.g << "," << grey.b;
  EXPECT_NEAR(grey.g, grey.b, 40);
  EXPECT_GT(grey.r, 110);
  const Rgb card = pixel(c->x - 180.0f * k, c->y);
  EXPECT_GT(card.r, 230);
  EXPECT_GT(card.g, 230);
  EXPECT_GT(card.b, 230);
}

TEST_P(ScreensRender, TheBallCollectionShowsTheBallsPicturesBakedFromTheirModels) {
  UI_Ball* balls = manager_->ui_Ball.Get();
  ASSERT_TRUE(balls);
  content::BuildLighting();  // the game scene's sun lights the models as they are taken
  // Past the first-run tutorial, which keeps the collection shut.
  screens_test::SkipTutorials();
  Render(10);  // the pictures are baked ten a frame from the first frame on
  ASSERT_TRUE(balls->HasPictures());
  PlayerPrefsManager::SetHasBall(12, true);  // two rows in full colour
  balls->OnGolfClicked(nullptr);
  Render(60);
  const float scale = static_cast<float>(height_) / 800.0f;
  const float k = ScaleUI::Scale({static_cast<float>(width_), static_cast<float>(height_)});
  // Counts the dark and the light pixels of a ball's picture (12 above its button's centre).
  auto tones = [&](const char* button) {
    const auto c = ui::FindClickPoint(button);
    EXPECT_TRUE(c) << button;
    int dark = 0, light = 0, warm = 0;
    if (!c) return std::tuple(dark, light, warm);
    const int cx = static_cast<int>(c->x * scale), cy = static_cast<int>((c->y - 12.0f * k) * scale);
    const int half = static_cast<int>(24.0f * k * scale);
    for (int y = cy - half; y <= cy + half; ++y)
      for (int x = cx - half; x <= cx + half; ++x) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
        const int sum = rgba_[i] + rgba_[i + 1] + rgba_[i + 2];
        dark += sum < 180;
        light += sum > 600;
        warm += rgba_[i] > rgba_[i + 1] + 40 && rgba_[i] > rgba_[i + 2] + 40;
      }
    return std::tuple(dark, light, warm);
  };
  // Ball 1: the classic white ball with black patches, not the tile's light blue behind it.
  const auto [dark, light, warm] = tones("ball1");
  EXPECT_GT(dark, 20) << "the black patches";
  EXPECT_GT(light, 20) << "the white panels";
  // Ball 5 is green and white, nothing red or skin-coloured: the character portraits, photographed
  // in the same frames, do not stand in its picture.
  EXPECT_LT(std::get<2>(tones("ball5")), 10);
}

// The mission screen drawn: the next player's picture photographed from the model (not blank),
// a reached tier's claim button in the palette's green.
TEST_P(ScreensRender, TheMissionScreenShowsThePlayersPictureAndTheClaimButton) {
  content::BuildLighting();
  // Past the first-run tutorial, which keeps the mission screen shut.
  screens_test::SkipTutorials();
  PlayerPrefsManager::SetMissionValue(GameDefine::HIT_BALL, 10);
  Render(2);  // the interface's first frame photographs the characters
  manager_->ui_mission->PopupShow(nullptr);
  Render(40);
  const float scale = static_cast<float>(height_) / 800.0f;
  auto pixel = [&](glm::vec2 v) {
    const int x = static_cast<int>(v.x * scale), y = static_cast<int>(v.y * scale);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return Rgb{rgba_[i], rgba_[i + 1], rgba_[i + 2]};
  };
  const auto icon = ui::FindClickPoint("targetIcon");
  ASSERT_TRUE(icon);
  // Mia's blue kit fills the middle of her picture, over the frame's pale blue.
  int kit = 0;
  for (int dy = -10; dy <= 10; dy += 5)
    for (int dx = -10; dx <= 10; dx += 5) {
      const Rgb p = pixel(*icon + glm::vec2(dx, dy + 12));
      kit += p.b > p.r + 60 && p.r < 120;
    }
  EXPECT_GE(kit, 5);
  const auto claim = ui::FindClickPoint("claim11");
  ASSERT_TRUE(claim);
  const Rgb green = pixel(*claim + glm::vec2(-40.0f, 0.0f));
  EXPECT_GT(green.g, green.r + 60) << green.r << "," << green.g << "," << green.b;
  EXPECT_GT(green.g, green.b + 40);
}

// The character screen drawn on a fresh profile: the first player's picture keeps its colours, a
// locked player's (the clown and his rainbow hair) is greyed under its lock.
TEST_P(ScreensRender, ALockedPlayersPictureIsGreyed) {
  content::BuildLighting();
  screens_test::SkipTutorials();
  Render(2);  // the interface's first frame photographs the characters
  manager_->ui_character->PopupShow(nullptr);
  Render(40, "characters");
  // The most colourful sample of a cell's picture: its largest channel's lead over its smallest.
  auto colourfulness = [&](const char* cell) {
    const auto at = ui::FindClickPoint(cell);
    EXPECT_TRUE(at) << cell;
    if (!at) return -1;
    int best = 0;
    // Between the lock (top left) and the condition (along the bottom).
    for (int dy = -14; dy <= 16; dy += 2)
      for (int dx = -14; dx <= 24; dx += 2) {
        const Rgb p = Pixel(at->x + static_cast<float>(dx), at->y + static_cast<float>(dy));
        best = std::max(best, std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}));
      }
    return best;
  };
  const int open = colourfulness("character0"), locked = colourfulness("character5");
  EXPECT_GT(open, 120) << "the red kit";
  EXPECT_LT(locked, open * 2 / 5) << "open " << open << ", locked " << locked;
}

TEST_P(ScreensRender, TheSettingsSwitchesReadOnAndOffAtAGlance) {
  UI_Setting* setting = manager_->ui_Setting.Get();
  ASSERT_TRUE(setting);
  // The fresh profile's first tutorial step would show its finger over everything: not wanted here.
  if (UI_Guide* guide = manager_->ui_Guide.Get()) guide->gameObject().SetActive(false);
  PlayerPrefsManager::SetIsBGMOn(false);
  PlayerPrefsManager::SetIsNotificationOn(false);
  setting->PopupShow(nullptr);
  Render(40, "settings");
  // A switch that is on is green with its white knob at the right; off, grey with the knob at the
  // left. The samples sit below the captions, halfway between the track's middle and its ends.
  const float k = ScaleUI::Scale({static_cast<float>(width_), static_cast<float>(height_)});
  const struct {
    const char* path;
    bool on;
  } switches[] = {
      {"Bgm_Sprite/Toggle_Back", false}, {"SoundEffect_Sprite/Toggle_Back", true}, {"Push_Sprite/Toggle_Back", false}};
  for (const auto& sw : switches) {
    const auto c = ui::FindClickPoint(sw.path);
    ASSERT_TRUE(c) << sw.path;
    const Rgb track = Pixel(c->x + (sw.on ? -32.0f : 32.0f) * k, c->y + 16.0f * k);
    const Rgb knob = Pixel(c->x + (sw.on ? 32.0f : -32.0f) * k, c->y + 16.0f * k);
    if (sw.on) {
      EXPECT_GT(track.g, track.r + 60) << sw.path << ": " << track.r << "," << track.g << "," << track.b;
      EXPECT_GT(track.g, track.b + 60) << sw.path;
    } else {
      EXPECT_NEAR(track.r, track.g, 30) << sw.path << ": " << track.r << "," << track.g << "," << track.b;
      EXPECT_NEAR(track.g, track.b, 40) << sw.path;
      EXPECT_LT(track.r, 200) << sw.path;
    }
    EXPECT_GT(knob.r, 230) << sw.path << ": " << knob.r << "," << knob.g << "," << knob.b;
    EXPECT_GT(knob.g, 230) << sw.path;
    EXPECT_GT(knob.b, 230) << sw.path;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreensRender,
                         ::testing::Values(glm::ivec2(480, 800), glm::ivec2(1080, 1920), glm::ivec2(1080, 2340)));

}  // namespace
