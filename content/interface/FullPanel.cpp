/*
 * Builds the panel that the selection screens share: a see-through tap catcher behind a popup that
 * slides up from below with two cards, one for the title and close button, one for a clipped,
 * scrolling grid. BuildFullPanel makes the objects and returns pointers to them, and
 * WireChoiceScreen then hands those to the screen's component. BuildCell fills one cell of the
 * grid, and EntryBadge hangs a pulsing badge on an entry button. Entry buttons are looked up by
 * name under the root, so they must be built before the badges and the wiring.
 */
#include "content/interface/FullPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "game/screens/UIPanelFit.h"
#include "game/screens/UI_ChoicePopup.h"

namespace content::interface {

namespace {

using engine::ui::UISprite;
using engine::ui::UITweener;

namespace layout {
// The catcher takes the taps on the scene without hiding it.
constexpr float kCatcherAlpha = 0.0f;
// The popup starts 900 below its resting place and rises to it.
constexpr float kSlideFrom = -900.0f;
constexpr float kSlideTime = 0.35f;
// The 300 height is only a starting value: the sprite is handed to the card's UIPanelFit, which
// sizes it.
constexpr SpriteLayout kCard{.sprite = "panel", .size = {440, 300}, .depth = 2, .type = UISprite::Type::Sliced};
constexpr SpriteLayout kRibbon{
    .sprite = "title_ribbon", .size = {250, 64}, .depth = 6, .at = {0.0f, -2.0f}, .type = UISprite::Type::Sliced};
constexpr LabelLayout kTitle{.fontSize = 32, .size = {200, 40}, .depth = 7, .at = {0.0f, 2.0f}};
constexpr Vec2 kBackAt{196.0f, -8.0f};
constexpr SpriteLayout kBack{.sprite = "close", .size = {56, 56}, .depth = 8};
// Added to both x and y, so the close button comes in diagonally, from (256, 52) to its corner at
// (196, -8).
constexpr float kBackSlide = 60.0f;
constexpr float kBackTime = 0.3f;
// The list's clip: inset from the card's sides and edges.
constexpr float kListWidth = 424.0f;
constexpr float kListTop = 14.0f;
constexpr float kListBottom = 14.0f;
// The reminder badge on an entry button's top right corner.
constexpr SpriteLayout kBadge{.sprite = "badge", .size = {30, 30}, .depth = 6};
// With a 68-wide icon the edge is at 34, and the 30-wide badge covers 11 to 41, so it sticks out 7
// past the corner.
constexpr Vec2 kBadgeAt{26.0f, 26.0f};
constexpr float kBadgePulse = 1.15f;
constexpr float kBadgePulsePeriod = 0.8f;
// The "NEW" tag of a cell.
constexpr SpriteLayout kNew{.sprite = "new_tag", .size = {46, 22}, .depth = 8, .type = UISprite::Type::Sliced};
constexpr LabelLayout kNewText{.fontSize = 13, .size = {42, 16}, .depth = 9, .at = {0.0f, 1.0f}};
// A locked cell's veil: a grey wash that takes most of the picture's colour away.
constexpr Vec4 kVeil{0.62f, 0.65f, 0.7f, 0.62f};
constexpr float kNewPulse = 1.12f;
constexpr float kNewPulsePeriod = 0.9f;
}  // namespace layout

// A white card under `parent` sized and placed by a UIPanelFit.
UIPanelFit* Card(GameObject* parent, const std::string& name) {
  GameObject* root = Node(name, parent);
  UISprite* card = Sprite(root, "panel", layout::kCard);
  card->gameObject().AddComponent<engine::ui::UICollider>();  // taps on a card do not reach the catcher
  auto* fit = root->AddComponent<UIPanelFit>();
  // Both cards share this width. Margins and heights differ between them and are left to the
  // caller, which gets the fit back for that.
  fit->width = kFullPanelWidth;
  fit->card.Reset(card);
  return fit;
}

}  // namespace

// Gives null both for a null root and for a name that is not found, so callers need just one
// check.
GameObject* FindUnder(GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  engine::Transform* found = root->transform().FindDeep(name);
  return found ? &found->gameObject() : nullptr;
}

void Pulse(GameObject* go, float to, float period) {
  auto* pulse = go->AddComponent<engine::ui::TweenScale>();
  pulse->from = Vec3(1.0f);
  pulse->to = Vec3(to, to, 1.0f);
  // A ping-pong tween's duration covers one direction, so a full swell and return takes two of
  // them: a period of 0.8 becomes 0.4 out and 0.4 back.
  pulse->duration = period * 0.5f;
  pulse->method = UITweener::Method::EaseInOut;
  pulse->style = UITweener::Style::PingPong;
}

GameObject* EntryBadge(GameObject* root, const char* button, const char* name) {
  GameObject* entry = FindUnder(root, button);
  // No such button means no badge, and the caller gets null.
  if (!entry) return nullptr;
  // The badge is a child of the button itself, not of the button's holder, so it moves along when
  // the button slides out over the screen's edge.
  GameObject* badge = Node(name, entry, layout::kBadgeAt);
  Sprite(badge, "badge", layout::kBadge);
  Pulse(badge, layout::kBadgePulse, layout::kBadgePulsePeriod);
  // Starts hidden; whoever keeps the returned object switches it on.
  badge->SetActive(false);
  return badge;
}

// Adds the pictures to a cell object the caller has already made, with sizes and depths from the
// layout. The lock and the NEW flag are left active, so the caller must hide them on cells they do
// not apply to.
CellParts BuildCell(GameObject* cell, const CellLayout& l) {
  CellParts parts;
  Sprite(cell, "base", l.base);
  parts.bg = Sprite(cell, "BgSp", l.bg);
  parts.icon = Sprite(cell, "IconSp", l.icon);
  parts.right = Node("RightBg", cell, l.targetAt);
  Sprite(parts.right, "back", l.targetBack);
  // The veil and the padlock share one node, so a single switch shows or hides both.
  parts.lock = Node("LockSp", cell);
  Sprite(parts.lock, "veil", l.veil)->color = layout::kVeil;
  Sprite(parts.lock, "lock", l.lock);
  parts.fresh = Node("NewFlag", cell, l.newAt);
  Pulse(parts.fresh, layout::kNewPulse, layout::kNewPulsePeriod);
  Sprite(parts.fresh, "tag", layout::kNew);
  Label(parts.fresh, "text", "NEW", layout::kNewText);
  // The tap box is on the cell itself and matches the base picture, so hiding the lock or the flag
  // does not change where the cell can be tapped.
  cell->AddComponent<engine::ui::UICollider>()->SetBox(
      Vec2(0.0f), Vec2(static_cast<float>(l.base.size.w), static_cast<float>(l.base.size.h)));
  return parts;
}

GameObject* WireChoiceScreen(UI_ChoicePopup& screen, const FullPanelParts& parts, GameObject* root, const char* entry,
                             std::initializer_list<const char*> others) {
  // A name with no button, or a button with no position tween, is skipped without notice, so the
  // list may end up shorter than the names given. Entries are appended: wiring the same screen
  // twice would list each slide twice.
  for (const char* other : others)
    if (GameObject* button = FindUnder(root, other))
      if (auto* slide = button->GetComponent<engine::ui::TweenPosition>()) screen.otherEntryTweens.emplace_back(slide);
  screen.backBtn.Reset(parts.backSprite);
  screen.BigbackButton.Reset(parts.catcher);
  screen.scrollView.Reset(parts.scroll);
  screen.parGrid.Reset(parts.grid);
  screen.popup_anima.Reset(parts.popupTween);
  screen.Back_anima.Reset(parts.backTween);
  // The screen's own entry button goes back to the caller; it is null when the name is not found.
  return FindUnder(root, entry);
}

FullPanelParts BuildFullPanel(GameObject* root, const FullPanelLayout& l) {
  using engine::ui::UICollider;
  // The parts are plain pointers into the tree under the root, good only as long as those objects
  // live.
  FullPanelParts parts;
  parts.holder = Node(l.holderName, root);
  Panel(parts.holder, l.panelDepth);

  // Depth 0 puts the catcher beneath the cards, whose sprites start at depth 2.
  UISprite* catcher = FullScreen(parts.holder, "BigbackButton", Vec4(kInk.r, kInk.g, kInk.b, layout::kCatcherAlpha), 0);
  catcher->gameObject().AddComponent<UICollider>();
  parts.catcher = &catcher->gameObject();

  GameObject* popup = Node("popup", parts.holder);
  auto* slide = Tween<engine::ui::TweenPosition>(popup, layout::kSlideTime, UITweener::Method::BackOut);
  slide->from = Vec3(0.0f, layout::kSlideFrom, 0.0f);
  slide->to = Vec3(0.0f);
  // Creating the tween does not by itself count on moving the popup, so it is put at the start of
  // its slide by hand and does not sit in the middle beforehand.
  popup->transform().SetLocalPosition(slide->from);
  parts.popupTween = slide;

  // The top card: the title ribbon on its top edge, the close button on its corner.
  UIPanelFit* topFit = Card(popup, "topCard");
  topFit->fill = false;
  topFit->topMargin = l.topCardMargin;
  topFit->maxHeight = l.topCardHeight;
  GameObject* top = Node("top", &topFit->gameObject());
  // The ribbon and the close button hang from this one node, which the fit gets as its header, so
  // they stay together wherever the card's top edge ends up.
  topFit->header.Reset(top);
  parts.top = top;
  parts.topFit = topFit;
  GameObject* ribbon = Node("title", top);
  Sprite(ribbon, "ribbon", layout::kRibbon);
  Label(ribbon, "titleLabel", l.title, layout::kTitle);
  // Two nodes: the holder carries the slide, the inner one the icon and the tap box. The tween
  // writes the holder's position, so its end value must repeat the resting place; an end of zero
  // would pull the button to the middle of the top edge.
  GameObject* backHolder = Node(std::string(l.backName) + "Holder", top, layout::kBackAt);
  GameObject* back = Node(l.backName, backHolder);
  parts.backSprite = Sprite(back, "icon", layout::kBack);
  // 4 larger than the 56-wide icon on each side, for an easier tap.
  back->AddComponent<UICollider>()->SetBox(Vec2(0.0f), Vec2(64.0f));
  auto* backSlide = Tween<engine::ui::TweenPosition>(backHolder, layout::kBackTime, UITweener::Method::BackOut);
  backSlide->from = Vec3(layout::kBackAt.x + layout::kBackSlide, layout::kBackAt.y + layout::kBackSlide, 0.0f);
  backSlide->to = Vec3(layout::kBackAt.x, layout::kBackAt.y, 0.0f);
  parts.backTween = backSlide;

  // The list card: a clipped panel over it, scrolled by drags on anything inside.
  UIPanelFit* listFit = Card(popup, "listCard");
  listFit->topMargin = l.listTopMargin;
  listFit->bottomMargin = l.listBottomMargin;
  listFit->maxHeight = l.listMaxHeight;
  listFit->riseOverBanner = l.listRisesOverBanner;
  // Room for one full row plus the insets above and below: a cell height of 120 gives 148. The
  // same two insets go to the fit next, so the card and its clip agree.
  listFit->minHeight = l.cellHeight + layout::kListTop + layout::kListBottom;
  listFit->headerHeight = layout::kListTop;
  listFit->listBottom = layout::kListBottom;
  parts.listFit = listFit;
  GameObject* list = Node("list", &listFit->gameObject());
  auto* clip = list->AddComponent<engine::ui::UIPanel>();
  clip->depth = 1;
  clip->clipping = engine::ui::UIPanel::Clipping::Rect;
  // The clip starts one row high and is then handed to the fit along with the card. Its width is
  // 16 less than the 440 card sprite, 8 on each side.
  clip->clipSize = {layout::kListWidth, l.cellHeight};
  listFit->list.Reset(clip);
  auto* scroll = list->AddComponent<engine::ui::UIScrollView>();
  GameObject* gridObject = Node("grid", list);
  // The grid is a separate node under the list, so the content can scroll while the clip stays
  // where it is.
  scroll->SetContent(gridObject);
  auto* grid = gridObject->AddComponent<engine::ui::UIGrid>();
  grid->arrangement = engine::ui::UIGrid::Arrangement::Horizontal;
  grid->cellWidth = l.cellWidth;
  grid->cellHeight = l.cellHeight;
  grid->maxPerLine = l.perLine;
  // Shifts the grid left by half the distance between the first and last column centres, so a full
  // row is centred. With 4 cells of width 100 the grid sits at -150 and the columns at -150, -50,
  // 50 and 150; a single column gives 0.
  gridObject->transform().SetLocalPosition({-(static_cast<float>(l.perLine) - 1.0f) * l.cellWidth * 0.5f, 0.0f, 0.0f});
  listFit->scrollView.Reset(scroll);
  parts.scroll = scroll;
  parts.grid = grid;
  return parts;
}

}  // namespace content::interface
