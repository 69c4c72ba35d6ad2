#pragma once
// The frame the full-panel screens (missions, characters, arrows) share. Their camera swings to a
// close-up of the kicker or the arrow in the middle of the screen, so a screen is two cards that
// leave the middle free: the top card below the gold counter, with the title ribbon and the close
// button, and the list card along the bottom, whose clipped list scrolls with momentum. Both
// rise from the bottom when the screen opens, over a catcher that closes the screen when the
// scene is tapped. The list card takes the height the screen has (UIPanelFit), so tall phones
// show more of the list.
#include <string>

#include "content/interface/UILayout.h"

namespace engine::ui {
class TweenPosition;
class UIGrid;
class UIScrollView;
class UISprite;
}  // namespace engine::ui
class UIPanelFit;
class UI_ChoicePopup;

namespace content::interface {

struct FullPanelLayout {
  // The object carrying the screen ("UI_Mission") and the close button's object ("missionBack").
  const char* holderName = "";
  const char* backName = "";
  const char* title = "";
  int panelDepth = 18;
  // The top card: its distance below the plane's top edge and its design height.
  float topCardMargin = 70.0f;
  float topCardHeight = 170.0f;
  // The list card: the plane units kept free above and below it, and its largest design height.
  float listTopMargin = 410.0f;
  float listBottomMargin = 8.0f;
  float listMaxHeight = 700.0f;
  // The list card rises over the banner rather than losing rows to it (the selection grids).
  bool listRisesOverBanner = false;
  // The list's cells: width, height and cells a row.
  float cellWidth = 412.0f;
  float cellHeight = 100.0f;
  int perLine = 1;
};

struct FullPanelParts {
  GameObject* holder = nullptr;   // carries the screen component
  GameObject* catcher = nullptr;  // BigbackButton
  engine::ui::TweenPosition* popupTween = nullptr;
  // The top card's content hangs from its top edge: y = 0 is the edge, negative is down.
  GameObject* top = nullptr;
  UIPanelFit* topFit = nullptr;
  UIPanelFit* listFit = nullptr;
  engine::ui::UISprite* backSprite = nullptr;  // its parent is the close button
  engine::ui::TweenPosition* backTween = nullptr;
  engine::ui::UIScrollView* scroll = nullptr;
  engine::ui::UIGrid* grid = nullptr;
};

// The cards are 440 design units wide.
constexpr float kFullPanelWidth = 440.0f;

FullPanelParts BuildFullPanel(GameObject* root, const FullPanelLayout& layout);

// The first object named `name` under `root`, at any depth.
GameObject* FindUnder(GameObject* root, const std::string& name);

// A pulsing scale on `go` (claim buttons, badges): 1 → `to` and back, for ever.
void Pulse(GameObject* go, float to, float period);

// The pulsing reminder badge `name` on the entry button named `button` (found under `root`),
// hidden; nullptr without that button.
GameObject* EntryBadge(GameObject* root, const char* button, const char* name);

// The parts a grid cell of the character and arrow screens has, under `cell`: a base card, the
// background `BgSp` above it, the picture `IconSp`, the holder `RightBg` of the unlock condition
// (with its dark backing), the lock `LockSp` with the grey veil `veil` that greys a locked cell's
// picture, and the pulsing "NEW" tag `NewFlag`; the cell takes the taps over its base. The veil
// lies above the picture and below the condition.
struct CellLayout {
  SpriteLayout base, bg, icon, veil;
  Vec2 targetAt{0.0f};
  SpriteLayout targetBack, lock;
  Vec2 newAt{0.0f};
};
struct CellParts {
  engine::ui::UISprite* bg = nullptr;
  engine::ui::UISprite* icon = nullptr;
  GameObject* right = nullptr;
  GameObject* lock = nullptr;
  GameObject* fresh = nullptr;
};
CellParts BuildCell(GameObject* cell, const CellLayout& layout);

// Hands a choice screen the frame's parts and the other entry buttons' slides; returns the
// screen's own entry button (nullptr without it).
GameObject* WireChoiceScreen(UI_ChoicePopup& screen, const FullPanelParts& parts, GameObject* root, const char* entry,
                             std::initializer_list<const char*> others);

}  // namespace content::interface
