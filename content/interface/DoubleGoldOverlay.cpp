// The double-gold overlay: a dimmed backdrop and, rising into the middle, a glowing pile of coins
// with "x2" on it. It takes no taps.
#include "content/interface/Screens.h"
#include "content/interface/UILayout.h"
#include "engine/ui/UILabel.h"
#include "game/screens/UI_Surface.h"

namespace content::interface {

namespace {

namespace layout {
// Over the result dialog, below the reward icons that fly to the counter.
constexpr int kPanelDepth = 58;
constexpr float kBackdropAlpha = 0.45f;
constexpr float kFadeTime = 0.25f;
constexpr SpriteLayout kGlow{.sprite = "glow", .size = {380, 380}, .depth = 2, .at = {0.0f, 20.0f}};
constexpr SpriteLayout kCoins{.sprite = "coins_double", .size = {260, 195}, .depth = 3};
constexpr LabelLayout kTimes{.fontSize = 96, .size = {200, 110}, .depth = 4, .at = {110.0f, 70.0f}};
constexpr float kTimesOutline = 4.0f;
constexpr LabelLayout kCaption{.fontSize = 44, .size = {360, 56}, .depth = 4, .at = {0.0f, -138.0f}};
}  // namespace layout

}  // namespace

UI_Surface* BuildDoubleGoldOverlay(GameObject* root) {
  GameObject* holder = Node("UI_Surface", root);
  Panel(holder, layout::kPanelDepth);
  engine::ui::UISprite* dim = FullScreen(holder, "Back_Sprite", Vec4(kInk.r, kInk.g, kInk.b, 0.0f), 1);
  auto* fade = Tween<engine::ui::TweenAlpha>(&dim->gameObject(), layout::kFadeTime);
  fade->from = 0.0f;
  fade->to = layout::kBackdropAlpha;
  dim->gameObject().SetActive(false);

  // Waits below the screen until it rises.
  GameObject* coins = Node("Double_Coins_Texture", holder, {0.0f, UI_Surface::HIDDEN_Y});
  Sprite(coins, "glow", layout::kGlow);
  Sprite(coins, "coins", layout::kCoins);
  engine::ui::UILabel* times = Label(coins, "times", "x2", layout::kTimes);
  times->color = kGold;
  times->outlineWidth = layout::kTimesOutline;
  Label(coins, "caption", "Doubled!", layout::kCaption);
  coins->SetActive(false);
  return holder->AddComponent<UI_Surface>();
}

}  // namespace content::interface
