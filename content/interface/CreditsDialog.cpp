// The credits: the game's name and version, then a scrolling list of the libraries, fonts and
// sound bank it is made with, each with its licence (filled from the build's Data/Credits.json
// when the dialog first shows).
#include "content/interface/DialogFrame.h"
#include "content/interface/Screens.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "game/screens/UI_Credits.h"

#ifndef LONGSHOT_VERSION
// A build that defines no version shows "Version unknown". A build that does define one must give
// a quoted string, since it is appended to a std::string below.
#define LONGSHOT_VERSION "unknown"
#endif

namespace content::interface {

namespace {

namespace layout {
// Positions count from the card's centre, with y upwards. The 440 by 660 card reaches 220 to the
// sides and 330 up, so the 64-wide cross centred at (202, 312) hangs 14 over the card's top right
// corner.
constexpr DialogLayout kDialog{.panelDepth = 42,
                               .card = {440, 660},
                               .title = {.fontSize = 40, .size = {300, 50}, .depth = 5, .at = {0.0f, 282.0f}},
                               .crossAt = {202.0f, 312.0f}};
constexpr LabelLayout kGame{.fontSize = 46, .size = {360, 56}, .depth = 5, .at = {0.0f, 218.0f}};
constexpr float kGameOutline = 3.0f;
constexpr LabelLayout kVersion{.fontSize = 22, .size = {360, 30}, .depth = 5, .at = {0.0f, 176.0f}};
constexpr LabelLayout kIntro{.fontSize = 20, .size = {380, 28}, .depth = 5, .at = {0.0f, 142.0f}};
// The list's window on the card, and its entries.
constexpr Vec2 kListAt{0.0f, -48.0f};
// Centred 48 below the middle, the window runs from y 122 down to -218. That clears the intro,
// which ends at 128, and the footnote, which starts at -248; a taller list has to keep between
// those two. The back is 10 larger each way, so it shows as a 5-wide rim.
constexpr Vec2 kListSize{390.0f, 340.0f};
constexpr SpriteLayout kListBack{.sprite = "white",
                                 .size = {400, 350},
                                 .depth = 3,
                                 .at = {0.0f, -48.0f},
                                 .type = engine::ui::UISprite::Type::Sliced};
inline const Vec4 kListBackColor{0.95f, 0.96f, 0.98f, 1.0f};
// 24 less than the window's 390, so a centred entry keeps 12 clear of the clip on either side.
constexpr int kEntryWidth = 366;
constexpr int kNameFontSize = 22;
constexpr int kDetailFontSize = 15;
constexpr float kEntryGap = 16.0f;
constexpr LabelLayout kFootnote{.fontSize = 15, .size = {380, 40}, .depth = 5, .at = {0.0f, -268.0f}};
inline const Vec4 kMuted{0.35f, 0.4f, 0.47f, 1.0f};
}  // namespace layout

}  // namespace

UI_Credits* BuildCreditsDialog(GameObject* root) {
  using engine::ui::UILabel;
  // The frame has to come first: the labels and the list hang from its card, and the component at
  // the end goes on its holder.
  const DialogParts parts =
      BuildDialogFrame(root, {.screen = "UI_Credits", .backdrop = "creditBack", .cross = "creditCloseButton"},
                       "Credits", layout::kDialog);
  UILabel* game = Label(parts.card, "gameName", "Longshot", layout::kGame);
  game->color = kGold;
  game->outlineWidth = layout::kGameOutline;
  InkLabel(parts.card, "versionLabel", std::string("Version ") + LONGSHOT_VERSION, layout::kVersion);
  InkLabel(parts.card, "intro", "Made with these open-source works:", layout::kIntro)->color = layout::kMuted;

  Sprite(parts.card, "listBack", layout::kListBack)->color = layout::kListBackColor;
  // The list's node carries the clip, the scroll view and the tap box together, so the window and
  // the area that takes drags share one centre and one size.
  GameObject* list = Node("creditList", parts.card, layout::kListAt);
  auto* clip = list->AddComponent<engine::ui::UIPanel>();
  clip->depth = layout::kDialog.panelDepth;
  clip->clipping = engine::ui::UIPanel::Clipping::Rect;
  clip->clipSize = layout::kListSize;
  auto* view = list->AddComponent<engine::ui::UIScrollView>();
  // Drags anywhere on the list scroll it.
  list->AddComponent<engine::ui::UICollider>()->SetBox(Vec2(0.0f), layout::kListSize);
  // Nothing here hands this node to the view or the screen, so its name and its place directly
  // under the list are its only ties to them.
  Node("content", list);
  UILabel* note = InkLabel(parts.card, "footnote",
                           "Each licence's full text comes with the game, in Data/Credits.json.", layout::kFootnote);
  note->color = layout::kMuted;

  // The component sits on the holder because the frame is built switched off while the holder
  // stays active. It gets both tweens, and both the cross and the backdrop as places to close
  // from.
  auto* screen = parts.holder->AddComponent<UI_Credits>();
  screen->backTween.Reset(parts.fade);
  screen->scaleTween.Reset(parts.pop);
  screen->closeCross.Reset(parts.cross);
  screen->closeArea.Reset(parts.backdrop);
  screen->listView.Reset(view);
  // The entries are not built here, so their look is passed on as values and all the dialog's
  // sizes and colours stay in the layout block above.
  screen->listStyle.width = layout::kEntryWidth;
  screen->listStyle.nameFontSize = layout::kNameFontSize;
  screen->listStyle.detailFontSize = layout::kDetailFontSize;
  screen->listStyle.gap = layout::kEntryGap;
  screen->listStyle.nameColor = kInk;
  screen->listStyle.detailColor = layout::kMuted;
  return screen;
}

}  // namespace content::interface
