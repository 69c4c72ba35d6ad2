// The arrow screen: the camera tips down to the sweeping arrow between a small top card (the skin
// on show and what unlocks it) and a grid of the six skins along the bottom, each cell with its
// picture, the ball level and distance that unlock it, the lock while it is out of reach and the
// "NEW" tag once it is unlocked; the reminder dot on the corner button.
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
#include "game/screens/UIArrowItem.h"
#include "game/screens/UI_Arrow.h"

namespace content::interface {

namespace {

using engine::ui::UILabel;
using engine::ui::UISprite;

namespace layout {
constexpr int kPanelDepth = 18;
// The arrow lies in the middle of the close-up, in front of the ball.
constexpr float kTopCardMargin = 104.0f;
constexpr float kTopCardHeight = 104.0f;
constexpr float kListTopMargin = 452.0f;
constexpr float kCellWidth = 138.0f;
constexpr float kCellHeight = 150.0f;
// Two rows, whole, and no more: a tall phone shows more of the close-up instead.
constexpr float kListMaxHeight = 2.0f * kCellHeight + 28.0f;
constexpr int kPerLine = 3;

constexpr LabelLayout kName{.fontSize = 26, .size = {380, 32}, .depth = 5, .at = {0.0f, -52.0f}};
constexpr LabelLayout kState{.fontSize = 17, .size = {380, 22}, .depth = 5, .at = {0.0f, -82.0f}};

// A cell (origin at its centre).
constexpr CellLayout kCell{
    .base = {.sprite = "cell_base", .size = {130, 142}, .depth = 2, .type = UISprite::Type::Sliced},
    .bg = {.sprite = "ball_bg", .size = {130, 142}, .depth = 3, .type = UISprite::Type::Sliced},
    .icon = {.sprite = "icon_arrow", .size = {96, 96}, .depth = 4, .at = {0.0f, 18.0f}},
    .veil = {.sprite = "cell_veil", .size = {116, 128}, .depth = 5, .type = UISprite::Type::Sliced},
    .targetAt = {0.0f, -44.0f},
    .targetBack = {.sprite = "panel_dark", .size = {112, 42}, .depth = 6, .type = UISprite::Type::Sliced},
    .lock = {.sprite = "lock", .size = {32, 32}, .depth = 8, .at = {-46.0f, 52.0f}},
    .newAt = {40.0f, 58.0f},
};
constexpr LabelLayout kTarget{.fontSize = 16, .size = {104, 20}, .depth = 7, .at = {0.0f, 8.0f}};
constexpr LabelLayout kDistance{.fontSize = 14, .size = {104, 18}, .depth = 7, .at = {0.0f, -10.0f}};

}  // namespace layout

}  // namespace

GameObject* BuildArrowItem(GameObject* parent) {
  engine::BuildScope scope;
  GameObject* cell = Node("arrow0", parent);
  const CellParts parts = BuildCell(cell, layout::kCell);
  UILabel* target = Label(parts.right, "targetLabel", "", layout::kTarget);
  UILabel* distance = Label(parts.right, "DistanceLabel", "", layout::kDistance);
  auto* item = cell->AddComponent<UIArrowItem>();
  item->BgSp.Reset(parts.bg);
  item->IconSp.Reset(parts.icon);
  item->targetLabel.Reset(target);
  item->DistanceLabel.Reset(distance);
  item->RightBg.Reset(parts.right);
  item->NewFlag.Reset(parts.fresh);
  item->LockSp.Reset(parts.lock);
  return cell;
}

UI_Arrow* BuildArrowScreen(GameObject* root) {
  FullPanelLayout frame;
  frame.holderName = "UI_Arrow";
  frame.backName = "arrowBack";
  frame.title = "Arrows";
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
  UILabel* state = InkLabel(parts.top, "StateLabel", "", layout::kState);

  auto* screen = parts.holder->AddComponent<UI_Arrow>();
  if (GameObject* entry =
          WireChoiceScreen(*screen, parts, root, "arrowButton", {"ballButton", "missionButton", "characterButton"})) {
    screen->ArrowBtn.Reset(entry->GetComponentInChildren<UISprite>(true));
    screen->Arrow_anima.Reset(entry->GetComponent<engine::ui::TweenPosition>());
  }
  screen->ArrowRemindFlag.Reset(EntryBadge(root, "arrowButton", "ArrowRemindFlag"));
  screen->NameLabel.Reset(name);
  screen->StateLabel.Reset(state);
  if (auto* first = BuildArrowItem(&parts.grid->gameObject())->GetComponent<UIArrowItem>())
    screen->ItemList.emplace_back(first);
  return screen;
}

LONGSHOT_CONTENT(ArrowItemTemplate) {
  engine::Resources::RegisterTemplate("Interface/ArrowItem",
                                      [](engine::GameObject* parent) { return BuildArrowItem(parent); });
}

}  // namespace content::interface
