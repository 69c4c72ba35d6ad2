// The ball collection: a shade over the scene that closes the screen when touched, the back button
// in the top-left corner, and a white card that slides up from the bottom with the title, how many
// balls are unlocked, the two bonuses, the reward cup on its corner and the scrolling grid of the
// seventy ball buttons (template "Prefabs/GolfButton", built by the screen on its first frame).
// During an unlock the cup comes to the middle over a dark backdrop and rolls its level.
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "content/interface/Screens.h"
#include "content/interface/UILayout.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIStretch.h"
#include "engine/ui/UIWidget.h"
#include "game/screens/UIBannerSpace.h"
#include "game/screens/UIWidgetFit.h"
#include "game/screens/UI_Ball.h"
#include "game/screens/UI_RewardCup.h"
#include "game/shared/ResourcesManager.h"

namespace content::interface {

namespace {

using engine::ui::UIAnchor;
using engine::ui::UILabel;
using engine::ui::UISprite;
using engine::ui::UITweener;

namespace layout {
// Panels: the screen (over the entry buttons, the upgrade panel and the mission screen, under the
// top bar, whose gear stays in reach while the collection is open), the cup's backdrop over
// everything, the cup and the bonuses over it.
constexpr int kPanelDepth = 19;
constexpr int kCupBackdropDepth = 31;
constexpr int kCupDepth = 32;
constexpr int kNumberDepth = 33;

// The back button hangs in the top-left corner and slides in from the left.
constexpr Vec2 kBackCorner{50.0f, -40.0f};
constexpr SpriteLayout kBack{.sprite = "back", .size = {64, 64}, .depth = 2};
constexpr Vec2 kBackTapBox{76.0f, 76.0f};
constexpr float kBackSlideFrom = -130.0f;
constexpr float kBackSlideTime = 0.3f;

// The card stands on the bottom edge and slides up from below it.
constexpr float kCardSlideFrom = -560.0f;
constexpr float kCardSlideTime = 0.35f;
constexpr Vec2 kCardCentre{0.0f, 238.0f};
constexpr SpriteLayout kCard{.sprite = "panel", .size = {460, 463}, .depth = 1, .type = UISprite::Type::Sliced};
constexpr LabelLayout kTitle{.fontSize = 34, .size = {200, 40}, .depth = 4, .at = {-108.0f, 196.0f}};
constexpr LabelLayout kCount{.fontSize = 19, .size = {200, 24}, .depth = 4, .at = {-108.0f, 164.0f}};
constexpr Vec4 kCountColor{0x55 / 255.0f, 0x60 / 255.0f, 0x6E / 255.0f, 1.0f};

// The grid: a view of 430 × 371 below the header; cells of 106 × 122.5, four to a row. The
// content is 18 rows plus 8 above and below: 2221 high, so it scrolls 2221 − 371 = 1850 (the
// screen's range) and the last row comes into view at the end.
constexpr Vec2 kViewCentre{0.0f, -34.5f};
constexpr Vec2 kView{430.0f, 371.0f};
constexpr float kCellWidth = 106.0f;
constexpr float kCellHeight = 122.5f;
constexpr float kGridPadding = 8.0f;
constexpr int kRows = (UI_Ball::BallCount + UI_Ball::COUNT_EACH_LINE - 1) / UI_Ball::COUNT_EACH_LINE;
constexpr int kContentHeight = static_cast<int>(kRows * kCellHeight + 2 * kGridPadding);
static_assert(kContentHeight - static_cast<int>(kView.y) == static_cast<int>(UI_Ball::SCROLL_VIEW_MAX_Y),
              "the grid must scroll exactly the screen's range");
constexpr Vec2 kFirstCell{-1.5f * kCellWidth, -(kGridPadding + kCellHeight / 2.0f)};

// The scroll bar down the card's right edge: a track and a thumb that travels 320.
constexpr SpriteLayout kTrack{
    .sprite = "scroll_track", .size = {6, 355}, .depth = 2, .at = {219.0f, -34.5f}, .type = UISprite::Type::Sliced};
constexpr SpriteLayout kThumb{
    .sprite = "scroll_thumb", .size = {6, 56}, .depth = 3, .at = {219.0f, 115.0f}, .type = UISprite::Type::Sliced};
constexpr int kThumbTravel = 299;

// A ball button: its tile, the picture, the lock with the unlock distance, the level.
constexpr SpriteLayout kTile{.sprite = "ball_bg", .size = {98, 114}, .depth = 2, .type = UISprite::Type::Sliced};
constexpr SpriteLayout kPicture{
    .size = {UI_Ball::PICTURE_SIZE, UI_Ball::PICTURE_SIZE}, .depth = 3, .at = {0.0f, 12.0f}};
constexpr SpriteLayout kLock{.sprite = "lock", .size = {36, 36}, .depth = 5, .at = {0.0f, 20.0f}};
constexpr LabelLayout kDistance{.fontSize = 18, .size = {94, 24}, .depth = 6, .at = {0.0f, -14.0f}};
constexpr LabelLayout kLevel{.fontSize = 17, .size = {94, 22}, .depth = 6, .at = {0.0f, -41.0f}};
// Selecting a ball pops its button.
constexpr float kPopFrom = 0.82f;
constexpr float kPopTime = 0.3f;

// The cup rests on the card's top-right corner at 0.55 and grows to 1 in the middle for its show.
constexpr Vec2 kCupRest{180.0f, 440.0f};
constexpr SpriteLayout kTrophy{.sprite = "trophy", .size = {160, 176}, .depth = 1};
constexpr SpriteLayout kBadge{.sprite = "level_badge", .size = {84, 84}, .depth = 2, .at = {0.0f, 34.0f}};
constexpr Vec2 kNumberClip{72.0f, 84.0f};
constexpr LabelLayout kNumber{.fontSize = 52, .size = {80, 60}, .depth = 1};
constexpr float kNumberOutline = 3.0f;
constexpr LabelLayout kCupCaption{.fontSize = 18, .size = {66, 22}, .depth = 3, .at = {0.0f, -64.0f}};
constexpr float kBackdropAlpha = 0.7f;
constexpr float kBackdropFadeTime = 0.25f;

// The two bonuses, left of the cup: kick speed above, gold income below.
constexpr Vec2 kBonuses{40.0f, 422.0f};
constexpr SpriteLayout kChip{.sprite = "panel_dark", .size = {124, 30}, .depth = 1, .type = UISprite::Type::Sliced};
constexpr float kChipGap = 17.0f;
constexpr SpriteLayout kChipIcon{.sprite = "", .size = {28, 28}, .depth = 2, .at = {-44.0f, 0.0f}};
constexpr LabelLayout kChipValue{.fontSize = 20, .size = {84, 26}, .depth = 3, .at = {12.0f, 1.0f}};
}  // namespace layout

GameObject* BuildGolfButton(GameObject* parent) {
  GameObject* b = Node("GolfButton", parent);
  Apply(*b->AddComponent<UISprite>(), layout::kTile);
  b->AddComponent<engine::ui::UICollider>();
  auto* pop = Tween<engine::ui::TweenScale>(b, layout::kPopTime, UITweener::Method::BackOut);
  pop->from = Vec3(layout::kPopFrom);
  pop->to = Vec3(1.0f);
  // Until the pictures are baked the picture has no sprite; it shows a locked ball's silhouette.
  UISprite* picture = Node("Golf_Sprite", b, layout::kPicture.at)->AddComponent<UISprite>();
  picture->depth = layout::kPicture.depth;
  picture->color = UI_Ball::LOCKED_PICTURE_COLOR;
  Sprite(b, "Lock_Sprite", layout::kLock);
  Label(b, "Distance_Label", "", layout::kDistance);
  UILabel* level = Label(b, "Level_Label", "", layout::kLevel);
  level->color = UI_Ball::LOCKED_LABEL_COLOR;
  return b;
}

// A full-screen sprite that follows the plane's size.
UISprite* Cover(GameObject* parent, const std::string& name, const char* sprite, Vec4 color) {
  UISprite* s = Node(name, parent)->AddComponent<UISprite>();
  s->SetSpriteName(sprite);
  s->color = color;
  s->SetSize(480, 800);
  auto* stretch = s->gameObject().AddComponent<engine::ui::UIStretch>();
  stretch->style = engine::ui::UIStretch::Style::Both;
  stretch->padding = Vec2(8.0f);
  return s;
}

GameObject* BuildGrid(GameObject* card, UI_Ball& screen) {
  GameObject* view = Node("scrollView", card, layout::kViewCentre);
  Panel(view, layout::kPanelDepth);
  auto* clip = view->GetComponent<engine::ui::UIPanel>();
  clip->clipping = engine::ui::UIPanel::Clipping::Rect;
  clip->clipSize = layout::kView;
  auto* scroll = view->AddComponent<engine::ui::UIScrollView>();
  // The content hangs from the view's top edge; its own widget spans every row and the padding.
  GameObject* content = Node("Content", view, {0.0f, layout::kView.y / 2.0f});
  auto* bounds = content->AddComponent<engine::ui::UIWidget>();
  bounds->pivot = engine::ui::Pivot::Top;
  bounds->depth = layout::kCard.depth;  // above the card (drawn later), below the buttons
  bounds->SetSize(static_cast<int>(layout::kView.x), layout::kContentHeight);
  // Presses between the buttons land here, so the whole list scrolls under the finger.
  content->AddComponent<engine::ui::UICollider>();
  GameObject* gridObject = Node("Grid", content, layout::kFirstCell);
  auto* grid = gridObject->AddComponent<engine::ui::UIGrid>();
  grid->cellWidth = layout::kCellWidth;
  grid->cellHeight = layout::kCellHeight;
  grid->maxPerLine = UI_Ball::COUNT_EACH_LINE;
  screen.scrollView.Reset(scroll);
  screen.grid.Reset(grid);

  // The scroll bar: an unseen bar turned to run downwards, whose thumb is the visible part.
  Sprite(card, "scrollTrack", layout::kTrack);
  UISprite* thumb = Sprite(card, "scrollThumb", layout::kThumb);
  GameObject* barObject = Node("scrollbar", card, layout::kTrack.at);
  barObject->transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, -90.0f));
  UISprite* along = Node("travel", barObject)->AddComponent<UISprite>();
  along->SetSpriteName("white");
  along->type = UISprite::Type::Filled;
  along->color = Vec4(0.0f);
  along->SetSize(layout::kThumbTravel, 2);
  auto* bar = barObject->AddComponent<engine::ui::UIProgressBar>();
  bar->SetThumb(&thumb->gameObject());
  bar->SetForeground(along);
  screen.scrollbar.Reset(bar);
  return view;
}

// A bonus: its chip, its icon and its value label "Value_Label".
void Bonus(GameObject* parent, const char* name, const char* icon, float y) {
  GameObject* chip = Node(name, parent, {0.0f, y});
  Sprite(chip, "back", layout::kChip);
  SpriteLayout iconLayout = layout::kChipIcon;
  iconLayout.sprite = icon;
  Sprite(chip, "icon", iconLayout);
  Label(chip, "Value_Label", "+ 0%", layout::kChipValue)->alignment = UILabel::Alignment::Left;
}

UI_RewardCup* BuildRewardCup(GameObject* fit, GameObject* root) {
  GameObject* holder = Node("UI_RewardCup", fit);
  Panel(holder, layout::kCupDepth);
  GameObject* bonuses = Node("anchorParent", holder, layout::kBonuses);
  Bonus(bonuses, "Speed_Back", "icon_speed", layout::kChipGap);
  Bonus(bonuses, "Currency_Back", "coin", -layout::kChipGap);

  GameObject* cup = Node("rewardCup", holder, layout::kCupRest);
  cup->transform().SetLocalScale(Vec3(UI_RewardCup::REST_SCALE));
  Sprite(cup, "trophy", layout::kTrophy);
  Sprite(cup, "badge", layout::kBadge);
  GameObject* numbers = Node("Number_Panel", cup, layout::kBadge.at);
  Panel(numbers, layout::kNumberDepth);
  auto* clip = numbers->GetComponent<engine::ui::UIPanel>();
  clip->clipping = engine::ui::UIPanel::Clipping::Rect;
  clip->clipSize = layout::kNumberClip;
  for (const char* name : {"0_Label", "1_Label"}) {
    UILabel* number = Label(numbers, name, "1", layout::kNumber);
    number->outlineWidth = layout::kNumberOutline;
  }
  numbers->transform().Find("1_Label")->SetLocalPosition(Vec3(0.0f, UI_RewardCup::NUMBER_SPACE_Y, 0.0f));
  InkLabel(cup, "caption", "LEVEL", layout::kCupCaption);

  // The backdrop darkens everything but the cup and the bonuses while the cup rolls.
  GameObject* backdropObject = Node("cupBackdrop", root);
  Panel(backdropObject, layout::kCupBackdropDepth);
  Cover(backdropObject, "dim", "white", Vec4(kInk.r, kInk.g, kInk.b, layout::kBackdropAlpha));
  auto* fade = Tween<engine::ui::TweenAlpha>(backdropObject, layout::kBackdropFadeTime);
  fade->from = 0.0f;
  fade->to = 1.0f;
  backdropObject->SetActive(false);

  auto* cupScreen = holder->AddComponent<UI_RewardCup>();
  cupScreen->rewardCup.Reset(cup);
  cupScreen->anchorParent.Reset(bonuses);
  cupScreen->backTweenAlpha.Reset(fade);
  return cupScreen;
}

}  // namespace

UI_Ball* BuildBallScreen(GameObject* root, const std::vector<GameObject*>& entryButtons) {
  GameObject* holder = Node("UI_Ball", root);
  Panel(holder, layout::kPanelDepth);
  auto* screen = holder->AddComponent<UI_Ball>();

  // The shade over the scene: touching it closes the screen.
  UISprite* shade = Cover(holder, "backButton", "shade", kWhite);
  shade->gameObject().AddComponent<engine::ui::UICollider>();
  screen->backButton.Reset(&shade->gameObject());

  GameObject* corner = Node("backCorner", holder);
  Anchor(corner, UIAnchor::Side::TopLeft, layout::kBackCorner);
  GameObject* back = Node("ballBack", corner);
  UISprite* backPicture = Sprite(back, "back", layout::kBack);
  back->AddComponent<engine::ui::UICollider>()->SetBox(Vec2(0.0f), layout::kBackTapBox);
  auto* backSlide = Tween<engine::ui::TweenPosition>(back, layout::kBackSlideTime, UITweener::Method::EaseOut);
  backSlide->from = Vec3(layout::kBackSlideFrom, 0.0f, 0.0f);
  backSlide->to = Vec3(0.0f);
  back->transform().SetLocalPosition(backSlide->from);
  screen->golfback.Reset(backPicture);
  screen->BackPosAnima.Reset(backSlide);

  // The card, on the bottom edge (above the host's banner while one shows); narrower screens than
  // 480 : 800 shrink it.
  GameObject* bottom = Node("bottom", holder);
  Anchor(bottom, UIAnchor::Side::Bottom, Vec2(0.0f));
  bottom->AddComponent<UIBannerSpace>();
  GameObject* popup = Node("popup", bottom, {0.0f, layout::kCardSlideFrom});
  auto* slide = Tween<engine::ui::TweenPosition>(popup, layout::kCardSlideTime, UITweener::Method::BackOut);
  slide->from = Vec3(0.0f, layout::kCardSlideFrom, 0.0f);
  slide->to = Vec3(0.0f);
  screen->popup_anima.Reset(slide);
  GameObject* fit = Node("fit", popup);
  fit->AddComponent<ScaleUI>();
  GameObject* card = Node("card", fit, layout::kCardCentre);
  // The card swallows taps that miss its buttons (they would close the screen).
  Sprite(card, "panel", layout::kCard)->gameObject().AddComponent<engine::ui::UICollider>();
  InkLabel(card, "title", "Balls", layout::kTitle)->alignment = UILabel::Alignment::Left;
  UILabel* count = InkLabel(card, "countLabel", "", layout::kCount);
  count->alignment = UILabel::Alignment::Left;
  count->color = layout::kCountColor;
  screen->countLabel.Reset(count);
  BuildGrid(card, *screen);
  screen->gridTrans.Reset(card);
  screen->ui_RewardCup.Reset(BuildRewardCup(fit, holder));

  // The entry buttons: the balls' opens the screen and makes way for the back button; the
  // others make way while it is open.
  for (GameObject* entry : entryButtons) {
    if (!entry) continue;
    auto* entrySlide = entry->GetComponent<engine::ui::TweenPosition>();
    if (entry->Name() == "ballButton") {
      if (engine::Transform* icon = entry->transform().Find("icon"))
        screen->golfSprite.Reset(icon->gameObject().GetComponent<UISprite>());
      screen->BallPosAnima.Reset(entrySlide);
    } else {
      screen->otherEntrySlides.emplace_back(entrySlide);
    }
  }
  return screen;
}

LONGSHOT_CONTENT(GolfButtonTemplate) {
  engine::Resources::RegisterTemplate(std::string(ResourcesManager::TEMPLATE_PATH) + UI_Ball::BUTTON_TEMPLATE,
                                      [](GameObject* parent) { return BuildGolfButton(parent); });
}

}  // namespace content::interface
