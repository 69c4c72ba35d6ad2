// The in-play HUD: the kick's judgement popping in the upper third, gold amounts flying to the
// counter, the record line across the screen, the flag where the ball stopped with its distance,
// the large distance figure, and the fade that hides the world's reset, above everything.
#include <string>

#include "content/interface/Screens.h"
#include "content/interface/UILayout.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIStretch.h"
#include "engine/ui/UIWidget.h"
#include "game/screens/UI_Misc.h"

namespace content::interface {

namespace {

using engine::ui::TweenAlpha;
using engine::ui::TweenPosition;
using engine::ui::TweenRotation;
using engine::ui::TweenScale;
using engine::ui::UILabel;
using engine::ui::UISprite;
using engine::ui::UITweener;

namespace layout {
constexpr int kPanelDepth = 10;

// The judgement drops from 200 to 140, turning and growing as it lands.
// Low on the screen, above the distance bars: the kicked ball climbs up the middle.
constexpr SpriteLayout kJudgement{.sprite = "perfect", .size = {290, 82}, .depth = 20, .at = {0.0f, -250.0f}};
constexpr Vec3 kJudgementFrom{0.0f, -190.0f, 0.0f};
constexpr float kJudgementDropTime = 0.35f;
constexpr float kJudgementTurn = -14.0f;
constexpr float kJudgementTurnTime = 0.3f;
constexpr float kJudgementGrowFrom = 0.3f;
constexpr float kJudgementGrowTime = 0.4f;

// The gold amounts: a coin and a figure, fading as they fly.
constexpr int kGoldSlots = 3;
constexpr Size kGoldBox{120, 40};
constexpr SpriteLayout kGoldCoin{.sprite = "coin", .size = {28, 28}, .depth = 8, .at = {-26.0f, 0.0f}};
constexpr LabelLayout kGoldFigure{.fontSize = 28, .size = {90, 34}, .depth = 9, .at = {26.0f, 1.0f}};
constexpr float kGoldFlyTime = 0.9f;

constexpr SpriteLayout kRecordLine{
    .sprite = "record_line", .size = {480, 8}, .depth = 4, .type = UISprite::Type::Sliced};

// The flag's pole stands 30 right of its origin, where the ball stopped; the cloth's picture has
// 9.5 of margin left of the pole. The distance reads beside the cloth.
constexpr float kFlagDropTime = 0.55f;
constexpr SpriteLayout kFlag{.size = {72, 112}, .depth = 6, .at = {30.0f - 9.5f, -6.0f}};
constexpr LabelLayout kFlagFigure{.fontSize = 24, .size = {110, 30}, .depth = 7, .at = {92.0f, 98.0f}};
constexpr float kFlagPopFrom = 0.6f;
constexpr float kFlagPopTime = 0.35f;

constexpr LabelLayout kDistance{.fontSize = 60, .size = {240, 70}, .depth = 12};
constexpr float kDistanceSlideTime = 0.45f;

// The fade covers the screen and swallows every tap while it shows.
constexpr int kFadeDepth = 100;
constexpr Size kFadeBox{8, 8};
constexpr Vec2 kFadeTapBox{4000.0f, 4000.0f};
constexpr float kFadeTime = 0.35f;
}  // namespace layout

// A flag variant (plain or record) with its distance label, popping in when shown.
GameObject* FlagVariant(GameObject* flag, const std::string& name, const char* sprite, Vec4 color, UILabel*& label) {
  GameObject* v = Node(name, flag);
  SpriteLayout cloth = layout::kFlag;
  cloth.sprite = sprite;
  UISprite* s = Sprite(v, "flag", cloth);
  s->pivot = engine::ui::Pivot::BottomLeft;
  label = Label(v, "label", "0m", layout::kFlagFigure);
  label->pivot = engine::ui::Pivot::Left;
  label->alignment = UILabel::Alignment::Left;
  label->color = color;
  auto* pop = Tween<TweenScale>(v, layout::kFlagPopTime, UITweener::Method::BackOut);
  pop->from = Vec3(layout::kFlagPopFrom);
  pop->to = Vec3(1.0f);
  return v;
}

}  // namespace

UI_Misc* BuildHud(GameObject* root) {
  GameObject* hud = Node("UI_Misc", root);
  Panel(hud, layout::kPanelDepth);

  UISprite* evaluate = Sprite(hud, "evaluateSprite", layout::kJudgement);
  GameObject* ev = &evaluate->gameObject();
  auto* evPos = Tween<TweenPosition>(ev, layout::kJudgementDropTime, UITweener::Method::BackOut);
  evPos->from = layout::kJudgementFrom;
  evPos->to = Vec3(layout::kJudgement.at, 0.0f);
  auto* evRot = Tween<TweenRotation>(ev, layout::kJudgementTurnTime, UITweener::Method::EaseOut);
  evRot->from = {0.0f, 0.0f, layout::kJudgementTurn};
  evRot->to = Vec3(0.0f);
  auto* evScale = Tween<TweenScale>(ev, layout::kJudgementGrowTime);
  evScale->from = Vec3(layout::kJudgementGrowFrom);
  evScale->to = Vec3(1.0f);
  ev->SetActive(false);

  for (int i = 0; i < layout::kGoldSlots; ++i) {
    GameObject* slot = Node("Gold_Add_" + std::to_string(i), hud);
    slot->AddComponent<engine::ui::UIWidget>()->SetSize(layout::kGoldBox.w, layout::kGoldBox.h);
    Sprite(slot, "coin", layout::kGoldCoin);
    UILabel* l = Label(slot, "Gold_label", "0", layout::kGoldFigure);
    l->color = kGold;
    Tween<TweenPosition>(slot, layout::kGoldFlyTime, UITweener::Method::EaseIn);  // aimed by the screen
    auto* alpha = Tween<TweenAlpha>(slot, layout::kGoldFlyTime, UITweener::Method::EaseIn);
    alpha->from = 1.0f;
    alpha->to = 0.0f;
    slot->SetActive(false);
  }

  UISprite* line = Sprite(hud, "recordLine", layout::kRecordLine);
  line->gameObject().AddComponent<engine::ui::UIStretch>()->style = engine::ui::UIStretch::Style::Horizontal;
  auto* lineTween = Tween<TweenAlpha>(&line->gameObject(), UI_Misc::RECORD_LINE_TIME);
  lineTween->from = 0.0f;
  lineTween->to = 1.0f;
  line->gameObject().SetActive(false);

  GameObject* flag = Node("FlagAnima", hud);
  auto* flagTween = Tween<TweenPosition>(flag, layout::kFlagDropTime, UITweener::Method::BounceOut);
  UILabel* normalLabel = nullptr;
  UILabel* bestLabel = nullptr;
  GameObject* normal = FlagVariant(flag, "FlagNormalObj", "flag", kWhite, normalLabel);
  GameObject* best = FlagVariant(flag, "FlagBestObj", "flag_best", kGold, bestLabel);
  flag->SetActive(false);

  UILabel* distance = Label(hud, "distanceLabel", "0M", layout::kDistance);
  distance->color = kGold;
  distance->pivot = engine::ui::Pivot::Left;
  distance->alignment = UILabel::Alignment::Left;
  auto* distanceTween =
      Tween<TweenPosition>(&distance->gameObject(), layout::kDistanceSlideTime, UITweener::Method::BackOut);
  distance->gameObject().SetActive(false);

  GameObject* board = Node("board", root);
  Panel(board, layout::kFadeDepth);
  board->AddComponent<engine::ui::UIWidget>()->SetSize(layout::kFadeBox.w, layout::kFadeBox.h);
  FullScreen(board, "dark", Vec4(kInk.r, kInk.g, kInk.b, 1.0f), 1);
  auto* boardCollider = board->AddComponent<engine::ui::UICollider>();
  boardCollider->SetBox(Vec2(0.0f), layout::kFadeTapBox);
  auto* boardTween = Tween<TweenAlpha>(board, layout::kFadeTime, UITweener::Method::EaseInOut);
  boardTween->from = 0.0f;
  boardTween->to = 1.0f;
  board->GetComponent<engine::ui::UIPanel>()->alpha = 0.0f;
  board->SetActive(false);

  auto* screen = hud->AddComponent<UI_Misc>();
  screen->evaluateSprite.Reset(evaluate);
  screen->boardTween.Reset(boardTween);
  screen->boardCollider.Reset(boardCollider);
  screen->distanceLabel.Reset(distance);
  screen->recordLineTween.Reset(lineTween);
  screen->distanceTween.Reset(distanceTween);
  screen->FlagAnima.Reset(flagTween);
  screen->NormalPosAnima.Reset(normal->GetComponent<TweenScale>());
  screen->BestPosAnima.Reset(best->GetComponent<TweenScale>());
  screen->FlagNormalObj.Reset(normal);
  screen->FlagBestObj.Reset(best);
  screen->normalLabel.Reset(normalLabel);
  screen->bestLabel.Reset(bestLabel);
  return screen;
}

}  // namespace content::interface
