// The title screen both scenes show while the game loads (see TitleScreen.h).
#include "content/interface/TitleScreen.h"

#include <string>

#include "content/interface/LoadingBar.h"
#include "content/interface/UILayout.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIStretch.h"
#include "game/screens/UIWidgetFit.h"

#ifndef LONGSHOT_VERSION
#define LONGSHOT_VERSION "0.0.0"
#endif

namespace content {

namespace {

using engine::ui::UILabel;
using engine::ui::UISprite;
using interface::LabelLayout;
using interface::SpriteLayout;

// Positions are on the 800-high plane (origin at the centre, y up); the hill and the sky reach
// past the sides of the widest screens. The name with its tagline, and the kicker with the ball,
// are two groups that shrink together on screens narrower than 480 : 800 (ScaleUI), the name's
// about its own centre and the kicker's about his feet, so he stays on the hill.
namespace layout {
constexpr int kPanelDepth = 500;
constexpr SpriteLayout kSky{.sprite = "title_sky", .size = {480, 800}, .depth = 0};
constexpr SpriteLayout kClouds[] = {
    {.sprite = "title_cloud", .size = {190, 86}, .depth = 1, .at = {-150.0f, 120.0f}},
    {.sprite = "title_cloud", .size = {150, 68}, .depth = 1, .at = {175.0f, 190.0f}},
    {.sprite = "title_cloud", .size = {110, 50}, .depth = 1, .at = {180.0f, -40.0f}},
};
constexpr float kCloudAlpha[] = {0.95f, 0.85f, 0.7f};
constexpr SpriteLayout kHill{.sprite = "title_hill", .size = {640, 300}, .depth = 2, .at = {0.0f, -250.0f}};
// The pictogram's feet stand on the hill's crest; its kicking foot is where the trail starts.
// The kicker's group stands at his feet; the name's group at the name's centre.
constexpr engine::Vec2 kFigureAt{0.0f, -210.0f};
constexpr SpriteLayout kKicker{.sprite = "title_kicker", .size = {220, 280}, .depth = 3, .at = {-90.0f, 140.0f}};
constexpr SpriteLayout kTrail{.sprite = "title_trail", .size = {140, 150}, .depth = 4, .at = {76.0f, 203.0f}};
constexpr SpriteLayout kBall{.sprite = "title_ball", .size = {104, 104}, .depth = 5, .at = {145.0f, 285.0f}};
constexpr engine::Vec2 kNameAt{0.0f, 250.0f};
constexpr LabelLayout kTitle{.fontSize = 88, .size = {410, 110}, .depth = 6};
constexpr LabelLayout kTagline{.fontSize = 26, .size = {400, 40}, .depth = 6, .at = {0.0f, -64.0f}};
constexpr float kBarY = 690.0f;  // virtual pixels from the top, as the bar is placed
constexpr LabelLayout kVersion{.fontSize = 18, .size = {300, 28}, .depth = 6, .at = {0.0f, -368.0f}};
constexpr float kTitleOutline = 4.0f;
constexpr engine::Vec2 kTitleShadow{0.0f, -5.0f};
constexpr float kPopFrom = 0.55f;
constexpr float kPopSeconds = 0.45f;
}  // namespace layout

}  // namespace

engine::ui::UIProgressBar* BuildTitleScreen(engine::GameObject* parent, bool popIn) {
  using namespace interface;
  GameObject* root = Node("Title", parent);
  Panel(root, layout::kPanelDepth);

  // The sky covers the whole screen and takes every tap made while the title shows.
  UISprite* sky = Sprite(root, "cover", layout::kSky);
  auto* stretch = sky->gameObject().AddComponent<engine::ui::UIStretch>();
  stretch->style = engine::ui::UIStretch::Style::Both;
  stretch->padding = Vec2(8.0f);
  sky->gameObject().AddComponent<engine::ui::UICollider>();

  for (size_t i = 0; i < std::size(layout::kClouds); ++i)
    Sprite(root, "cloud" + std::to_string(i), layout::kClouds[i])->color.a = layout::kCloudAlpha[i];
  Sprite(root, "hill", layout::kHill);
  GameObject* figure = Node("figure", root, layout::kFigureAt);
  figure->AddComponent<ScaleUI>();
  Sprite(figure, "kicker", layout::kKicker);
  Sprite(figure, "trail", layout::kTrail);
  Sprite(figure, "ball", layout::kBall);

  GameObject* name = Node("name", root, layout::kNameAt);
  name->AddComponent<ScaleUI>();
  UILabel* title = Label(name, "titleLabel", "LONGSHOT", layout::kTitle);
  title->effect = UILabel::Effect::OutlineAndShadow;
  title->outlineWidth = layout::kTitleOutline;
  title->shadowOffset = layout::kTitleShadow;
  if (popIn) {
    auto* pop = Tween<engine::ui::TweenScale>(&title->gameObject(), layout::kPopSeconds,
                                              engine::ui::UITweener::Method::BackOut);
    pop->from = Vec3(layout::kPopFrom);
    pop->to = Vec3(1.0f);
    pop->PlayForwardFromStart();
  }
  UILabel* tagline = Label(name, "taglineLabel", "KICK IT FURTHER", layout::kTagline);
  tagline->color = kGold;

  engine::ui::UIProgressBar* bar = BuildLoadingBar(root, "slider", layout::kBarY);
  UILabel* version = Label(root, "versionLabel", std::string("version ") + LONGSHOT_VERSION, layout::kVersion);
  version->outlineWidth = 1.5f;
  return bar;
}

}  // namespace content
