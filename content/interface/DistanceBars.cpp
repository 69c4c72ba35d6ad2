// The distance bars shown during a kick, near the top: the current distance (green) with its
// figure riding the end of the fill, the record (gold) with a marker, and the next unlock at the
// bars' end. The panel slides down into view and back up out of sight.
#include "content/interface/Screens.h"
#include "content/interface/UILayout.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIWidget.h"
#include "game/screens/UIBannerSpace.h"
#include "game/screens/UIWidgetFit.h"
#include "game/screens/UI_DistanceSlider.h"

namespace content::interface {

namespace {

using engine::ui::TweenPosition;
using engine::ui::UISprite;
using engine::ui::UITweener;

namespace layout {
constexpr int kPanelDepth = 11;
// At the bottom, clear of the flying ball's path (which climbs up the middle of the screen):
// the panel's centre 52 above the bottom edge, and as much above the host's banner when one
// shows; it slides down out of sight.
constexpr float kAboveBottom = 52.0f;
constexpr float kShownY = 0.0f;
constexpr float kHiddenY = -220.0f;
constexpr float kSlideTime = 0.35f;
constexpr SpriteLayout kBack{.sprite = "panel_dark", .size = {410, 104}, .depth = 1, .type = UISprite::Type::Sliced};

// The current distance.
constexpr Vec2 kCurrentBar{-24.0f, 16.0f};
constexpr SpriteLayout kCurrentBack{.sprite = "bar_bg", .size = {300, 26}, .depth = 2, .type = UISprite::Type::Sliced};
constexpr SpriteLayout kCurrentFill{
    .sprite = "bar_fill", .size = {292, 18}, .depth = 3, .type = UISprite::Type::Filled};
constexpr LabelLayout kCurrentFigure{.fontSize = 22, .size = {90, 26}, .depth = 6, .at = {0.0f, 26.0f}};

// The record.
constexpr Vec2 kRecordBar{-24.0f, -26.0f};
constexpr SpriteLayout kRecordBack{.sprite = "bar_bg", .size = {300, 20}, .depth = 2, .type = UISprite::Type::Sliced};
constexpr SpriteLayout kRecordFill{
    .sprite = "bar_record", .size = {292, 12}, .depth = 3, .type = UISprite::Type::Filled};
constexpr Size kMarkerBox{40, 40};
constexpr SpriteLayout kMarker{.sprite = "marker", .size = {22, 27}, .depth = 7, .at = {0.0f, 4.0f}};
constexpr LabelLayout kRecordFigure{.fontSize = 16, .size = {80, 20}, .depth = 7, .at = {0.0f, -20.0f}};

// The next unlock pops in from the right to the bars' end.
constexpr Vec2 kUnlockAt{162.0f, -4.0f};
constexpr Vec2 kUnlockFrom{240.0f, -4.0f};
constexpr float kUnlockTime = 0.35f;
constexpr SpriteLayout kUnlockIcon{.sprite = "icon_ball", .size = {40, 40}, .depth = 4, .at = {0.0f, 12.0f}};
constexpr LabelLayout kUnlockFigure{.fontSize = 18, .size = {76, 22}, .depth = 5, .at = {0.0f, -22.0f}};
}  // namespace layout

}  // namespace

UI_DistanceSlider* BuildDistanceBars(GameObject* root, const std::vector<GameObject*>& entryButtons) {
  using engine::ui::UILabel;
  using engine::ui::UIProgressBar;
  GameObject* holder = Node("DistanceBarsSpace", root);
  Anchor(holder, engine::ui::UIAnchor::Side::Bottom, {0.0f, layout::kAboveBottom});
  holder->AddComponent<UIBannerSpace>()->baseOffset = layout::kAboveBottom;
  GameObject* panel = Node("UI_DistanceSlider", holder, {0.0f, layout::kShownY});
  Panel(panel, layout::kPanelDepth);
  Sprite(panel, "back", layout::kBack);

  GameObject* cur = Node("curDistanceSlider", panel, layout::kCurrentBar);
  Sprite(cur, "Background", layout::kCurrentBack);
  UISprite* curFill = Sprite(cur, "Foreground", layout::kCurrentFill);
  auto* curBar = cur->AddComponent<UIProgressBar>();
  curBar->SetForeground(curFill);
  GameObject* curThumb = Node("DistanceLabel", cur);
  UILabel* curLabel = Label(curThumb, "curDisLabel", "0m", layout::kCurrentFigure);
  curBar->SetThumb(curThumb);

  GameObject* rec = Node("recordSlider", panel, layout::kRecordBar);
  Sprite(rec, "Background", layout::kRecordBack);
  UISprite* recFill = Sprite(rec, "Foreground", layout::kRecordFill);
  auto* recBar = rec->AddComponent<UIProgressBar>();
  recBar->SetForeground(recFill);
  GameObject* marker = Node("recordThumbParent", rec);
  auto* markerWidget = marker->AddComponent<engine::ui::UIWidget>();
  markerWidget->SetSize(layout::kMarkerBox.w, layout::kMarkerBox.h);
  Sprite(marker, "marker", layout::kMarker);
  UILabel* recLabel = Label(marker, "recordLabel", "0m", layout::kRecordFigure);
  recLabel->color = kGold;
  recBar->SetThumb(marker);

  GameObject* goal = Node("BallPosAnima", panel, layout::kUnlockAt);
  Sprite(goal, "icon", layout::kUnlockIcon);
  UILabel* unlock = Label(goal, "unlockLabel", "0m", layout::kUnlockFigure);
  auto* goalTween = Tween<TweenPosition>(goal, layout::kUnlockTime, UITweener::Method::BackOut);
  goalTween->from = Vec3(layout::kUnlockFrom, 0.0f);
  goalTween->to = Vec3(layout::kUnlockAt, 0.0f);

  panel->AddComponent<ScaleUI>();  // narrow screens shrink the bars
  auto* posTween = Tween<TweenPosition>(panel, layout::kSlideTime, UITweener::Method::EaseInOut);
  posTween->from = Vec3(0.0f, layout::kShownY, 0.0f);
  posTween->to = Vec3(0.0f, layout::kHiddenY, 0.0f);
  posTween->Sample(1.0f, true);  // starts out of sight

  auto* screen = panel->AddComponent<UI_DistanceSlider>();
  screen->curDistanceSlider.Reset(curBar);
  screen->recordSlider.Reset(recBar);
  screen->curDisLabel.Reset(curLabel);
  screen->recordLabel.Reset(recLabel);
  screen->unlockLabel.Reset(unlock);
  screen->recordThumbParent.Reset(markerWidget);
  screen->posTween.Reset(posTween);
  screen->DistanceLabel.Reset(curThumb);
  screen->BallPosAnima.Reset(goalTween);
  for (GameObject* b : entryButtons) screen->entryButtonTweens.emplace_back(b->GetComponent<TweenPosition>());
  return screen;
}

}  // namespace content::interface
