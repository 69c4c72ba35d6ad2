// The quit confirmation: a question, "Yes" to leave and "No" to play on.
#include "content/interface/DialogFrame.h"
#include "content/interface/Screens.h"
#include "engine/ui/UILabel.h"
#include "game/screens/UI_Quit.h"

namespace content::interface {

namespace {

namespace layout {
// Above every other dialog.
constexpr DialogLayout kDialog{.panelDepth = 80,
                               .card = {420, 340},
                               .title = {.fontSize = 38, .size = {340, 50}, .depth = 5, .at = {0.0f, 110.0f}},
                               .crossAt = {192.0f, 152.0f}};
constexpr LabelLayout kText{.fontSize = 24, .size = {340, 64}, .depth = 5, .at = {0.0f, 38.0f}};
// The two buttons mirror each other about the card's middle: each is 170 wide and sits 96 off it,
// so they span -181 to -11 and 11 to 181. That leaves 22 between them and 29 to the card's edges
// at 210; a wider button needs a new offset here and below.
constexpr ButtonLayout kYes{.sprite = "button_accent", .size = {170, 84}, .at = {-96.0f, -72.0f}, .fontSize = 34};
constexpr ButtonLayout kNo{.sprite = "button_g01", .size = {170, 84}, .at = {96.0f, -72.0f}, .fontSize = 34};
}  // namespace layout

}  // namespace

// Hangs the text and both buttons on the frame's card, then hands them, with the frame's tweens,
// backdrop and cross, to a UI_Quit on the holder. The text line is fixed, so no reference to it is
// kept.
UI_Quit* BuildQuitDialog(GameObject* root) {
  const DialogParts parts =
      BuildDialogFrame(root, {.screen = "UI_Quit", .backdrop = "backBoard", .cross = "quitCloseButton"},
                       "Leave the game?", layout::kDialog);
  InkLabel(parts.card, "text", "Your gold and progress are saved.", layout::kText);
  GameObject* yes = DialogButton(parts.card, "yesButton", "Yes", layout::kYes);
  GameObject* no = DialogButton(parts.card, "noButton", "No", layout::kNo);

  auto* screen = parts.holder->AddComponent<UI_Quit>();
  screen->alphaTween.Reset(parts.fade);
  screen->scaleTween.Reset(parts.pop);
  screen->yesButton.Reset(yes);
  screen->noButton.Reset(no);
  screen->backBoard.Reset(parts.backdrop);
  screen->closeCross.Reset(parts.cross);
  return screen;
}

}  // namespace content::interface
