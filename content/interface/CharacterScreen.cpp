// The character screen: the camera swings to the kicker between a top card (the character on
// show, its description and whether it can be played) and a grid of the eight characters along
// the bottom, each cell with its picture, its star target, the lock while it is out of reach and
// the "NEW" tag once it is unlocked; the reminder dot on the corner button.
#include <string>

#include "content/ContentRegistry.h"
#include "content/interface/FullPanel.h"
#include "content/interface/Screens.h"
#include "content/interface/UILayout.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollView.h"
#include "game/screens/CharacterItem.h"
#include "game/screens/UI_Character.h"

namespace content::interface {

namespace {

using engine::ui::UILabel;
using engine::ui::UISprite;

namespace layout {
constexpr int kPanelDepth = 18;
// The kicker stands in the middle of the close-up: the grid takes the bottom of the screen.
constexpr float kTopCardMargin = 104.0f;
constexpr float kTopCardHeight = 150.0f;
constexpr float kListTopMargin = 548.0f;
constexpr float kCellWidth = 104.0f;
constexpr float kCellHeight = 104.0f;
// Two rows, whole, and no more: a tall phone shows more of the close-up instead.
constexpr float kListMaxHeight = 2.0f * kCellHeight + 28.0f;
constexpr int kPerLine = 4;

// The header (y from the top card's top edge).
constexpr LabelLayout kName{.fontSize = 26, .size = {380, 32}, .depth = 5, .at = {0.0f, -56.0f}};
constexpr LabelLayout kDesc{.fontSize = 15, .size = {380, 36}, .depth = 5, .at = {0.0f, -88.0f}};
constexpr LabelLayout kState{.fontSize = 17, .size = {380, 22}, .depth = 5, .at = {0.0f, -124.0f}};

// A cell (origin at its centre).
constexpr CellLayout kCell{
    .base = {.sprite = "cell_base", .size = {98, 98}, .depth = 2, .type = UISprite::Type::Sliced},
    .bg = {.sprite = "ball_bg", .size = {98, 98}, .depth = 3, .type = UISprite::Type::Sliced},
    .icon = {.sprite = "icon_character", .size = {84, 84}, .depth = 4, .at = {0.0f, 6.0f}},
    .veil = {.sprite = "cell_veil", .size = {84, 84}, .depth = 5, .type = UISprite::Type::Sliced},
    .targetAt = {0.0f, -34.0f},
    .targetBack = {.sprite = "panel_dark", .size = {70, 24}, .depth = 6, .type = UISprite::Type::Sliced},
    .lock = {.sprite = "lock", .size = {30, 30}, .depth = 8, .at = {-32.0f, 32.0f}},
    .newAt = {28.0f, 38.0f},
};
constexpr SpriteLayout kStar{.sprite = "star", .size = {18, 18}, .depth = 7, .at = {-22.0f, 0.0f}};
constexpr LabelLayout kTarget{.fontSize = 16, .size = {48, 20}, .depth = 7, .at = {9.0f, 0.0f}};

}  // namespace layout

const Vec4 kSoftInk{0x55 / 255.0f, 0x60 / 255.0f, 0x6E / 255.0f, 1.0f};

}  // namespace

GameObject* BuildCharacterItem(GameObject* parent) {
  engine::BuildScope scope;
  GameObject* cell = Node("character0", parent);
  const CellParts parts = BuildCell(cell, layout::kCell);
  Sprite(parts.right, "star", layout::kStar);
  UILabel* target = Label(parts.right, "targetLabel", "", layout::kTarget);
  auto* item = cell->AddComponent<CharacterItem>();
  item->BgSp.Reset(parts.bg);
  item->IconSp.Reset(parts.icon);
  item->targetLabel.Reset(target);
  item->RightBg.Reset(parts.right);
  item->NewFlag.Reset(parts.fresh);
  item->LockSp.Reset(parts.lock);
  return cell;
}

UI_Character* BuildCharacterScreen(GameObject* root) {
  FullPanelLayout frame;
  frame.holderName = "UI_Character";
  frame.backName = "characterBack";
  frame.title = "Players";
  frame.panelDepth = layout::kPanelDepth;
  frame.topCardMargin = layout::kTopCardMargin;
  frame.topCardHeight = layout::kTopCardHeight;
  frame.listTopMargin = layout::kListTopMargin;
  frame.listMaxHeight = layout::kListMaxHeight;
  frame.listRisesOverBanner = true;
  frame.cellWidth = layout::kCellWidth;
  frame.cellHeight = layout::kCellHeight;
  frame.perLine = layout::kPerLine;
  FullPanelParts parts = BuildFullPanel(root, frame);

  UILabel* name = InkLabel(parts.top, "NameLabel", "", layout::kName);
  UILabel* desc = InkLabel(parts.top, "DescLabel", "", layout::kDesc);
  desc->color = kSoftInk;
  UILabel* state = InkLabel(parts.top, "StateLabel", "", layout::kState);

  auto* screen = parts.holder->AddComponent<UI_Character>();
  if (GameObject* entry =
          WireChoiceScreen(*screen, parts, root, "characterButton", {"ballButton", "missionButton", "arrowButton"})) {
    screen->CharacterBtn.Reset(entry->GetComponentInChildren<UISprite>(true));
    screen->Character_anima.Reset(entry->GetComponent<engine::ui::TweenPosition>());
  }
  screen->CharacterRemindFlag.Reset(EntryBadge(root, "characterButton", "CharacterRemindFlag"));
  screen->NameLabel.Reset(name);
  screen->DescLabel.Reset(desc);
  screen->StateLabel.Reset(state);
  // The first entry; the screen makes the others from the same template.
  if (auto* first = BuildCharacterItem(&parts.grid->gameObject())->GetComponent<CharacterItem>())
    screen->ItemList.emplace_back(first);
  return screen;
}

LONGSHOT_CONTENT(CharacterItemTemplate) {
  engine::Resources::RegisterTemplate("Interface/CharacterItem",
                                      [](engine::GameObject* parent) { return BuildCharacterItem(parent); });
}

}  // namespace content::interface
