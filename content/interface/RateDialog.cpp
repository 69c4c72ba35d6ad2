// The store-rating prompt: five stars, a word of thanks and the button to the rating page.
#include "content/interface/DialogFrame.h"
#include "content/interface/Screens.h"
#include "engine/ui/UILabel.h"
#include "game/screens/UI_Rate.h"

namespace content::interface {

namespace {

namespace layout {
// Above the result dialog: the offline earnings may open just before the prompt.
constexpr DialogLayout kDialog{.panelDepth = 55,
                               .card = {420, 470},
                               .title = {.fontSize = 36, .size = {340, 48}, .depth = 5, .at = {0.0f, 172.0f}},
                               .crossAt = {192.0f, 218.0f}};
constexpr int kStars = 5;
// The stars are 60 high, so the row reaches down to 66, and the text box below it, 72 high around
// 4, starts at 40: 26 stay free between them.
constexpr float kStarsY = 96.0f;
constexpr float kStarStep = 66.0f;
constexpr SpriteLayout kStar{.sprite = "star", .size = {60, 60}, .depth = 5};
constexpr LabelLayout kText{.fontSize = 24, .size = {340, 72}, .depth = 5, .at = {0.0f, 4.0f}};
constexpr ButtonLayout kRate{.sprite = "button_g01", .size = {300, 84}, .at = {0.0f, -118.0f}, .fontSize = 34};
}  // namespace layout

}  // namespace

UI_Rate* BuildRateDialog(GameObject* root) {
  const DialogParts parts =
      BuildDialogFrame(root, {.screen = "UI_Rate", .backdrop = "backMask", .cross = "rateCloseButton"},
                       "Enjoying Longshot?", layout::kDialog);
  for (int i = 0; i < layout::kStars; ++i) {
    // A copy for each star, as the shared layout is constant and only the position differs.
    SpriteLayout star = layout::kStar;
    // Centres the row whatever the count: with five stars the middle index is 2, so they stand at
    // -132, -66, 0, 66 and 132. The outer edges reach 162, inside the card's 210. The 0.5f keeps
    // the halving in floats, so an even count centres too.
    star.at = {(i - (layout::kStars - 1) * 0.5f) * layout::kStarStep, layout::kStarsY};
    Sprite(parts.card, "star" + std::to_string(i), star);
  }
  engine::ui::UILabel* text =
      InkLabel(parts.card, "text", "Give it five stars in the store: it helps us a lot!", layout::kText);
  // The sentence is long for its box of 340 by 72, so the text shrinks to fit instead of running
  // into the stars or the button.
  text->overflow = engine::ui::UILabel::Overflow::ShrinkContent;
  GameObject* rate = DialogButton(parts.card, "rateButton", "Rate now", layout::kRate);

  auto* screen = parts.holder->AddComponent<UI_Rate>();
  screen->alphaTween.Reset(parts.fade);
  screen->scaleTween.Reset(parts.pop);
  screen->rateButton.Reset(rate);
  screen->backMask.Reset(parts.backdrop);
  screen->closeCross.Reset(parts.cross);
  return screen;
}

}  // namespace content::interface
