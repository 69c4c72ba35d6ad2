// The game scene's interface, laid out on the 800-high plane (origin at the centre, y up; wider
// screens add width at the sides). Objects carry the names of the fields that hold them.
#include "content/interface/GameInterface.h"

#include <string>

#include "engine/render/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIStretch.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/UIWidget.h"
#include "game/flow/UI_Loading.h"
#include "game/screens/UIBannerSpace.h"
#include "game/screens/UIFlowLightCtl.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIWidgetFit.h"
#include "game/screens/UI_Accounts.h"
#include "game/screens/UI_DistanceSlider.h"
#include "game/screens/UI_Effect.h"
#include "game/screens/UI_Menu.h"
#include "game/screens/UI_Misc.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using namespace engine::ui;

constexpr int kLayer = 9;
// Palette.
const Vec4 kInk{0x1D / 255.0f, 0x29 / 255.0f, 0x39 / 255.0f, 1.0f};
const Vec4 kGold{1.0f, 0xC9 / 255.0f, 0x3C / 255.0f, 1.0f};
const Vec4 kWhite{1.0f};

GameObject* Node(const std::string& name, GameObject* parent, Vec2 pos = Vec2(0.0f)) {
  GameObject* go = GameObject::Create(name, parent);
  go->SetLayer(kLayer);
  go->transform().SetLocalPosition({pos.x, pos.y, 0.0f});
  return go;
}

UISprite* Sprite(GameObject* parent, const std::string& name, const std::string& sprite, int w, int h, int depth,
                 Vec2 pos = Vec2(0.0f), UISprite::Type type = UISprite::Type::Simple) {
  auto* s = Node(name, parent, pos)->AddComponent<UISprite>();
  s->SetSpriteName(sprite);
  s->type = type;
  s->SetSize(w, h);
  s->depth = depth;
  return s;
}

UILabel* Label(GameObject* parent, const std::string& name, const std::string& text, int size, int w, int h, int depth,
               Vec2 pos = Vec2(0.0f)) {
  auto* l = Node(name, parent, pos)->AddComponent<UILabel>();
  l->SetFontSize(size);
  l->SetSize(w, h);
  l->SetText(text);
  l->depth = depth;
  return l;
}

// A label in the ink colour on a light card.
UILabel* InkLabel(GameObject* parent, const std::string& name, const std::string& text, int size, int w, int h,
                  int depth, Vec2 pos) {
  UILabel* l = Label(parent, name, text, size, w, h, depth, pos);
  l->color = kInk;
  l->effect = UILabel::Effect::None;
  return l;
}

void Panel(GameObject* go, int depth) {
  go->AddComponent<UIPanel>()->depth = depth;
}

void Anchor(GameObject* go, UIAnchor::Side side, Vec2 offset) {
  auto* a = go->AddComponent<UIAnchor>();
  a->side = side;
  a->offset = offset;
}

template <class T>
T* Tween(GameObject* go, float duration, UITweener::Method method = UITweener::Method::Linear) {
  T* t = go->AddComponent<T>();
  t->duration = duration;
  t->method = method;
  t->SetEnabled(false);  // played by the screens, not on creation
  return t;
}

// A full-screen sprite that follows the plane's size.
UISprite* FullScreen(GameObject* parent, const std::string& name, Vec4 color, int depth) {
  UISprite* s = Sprite(parent, name, "white", 480, 800, depth, Vec2(0.0f), UISprite::Type::Sliced);
  s->color = color;
  auto* stretch = s->gameObject().AddComponent<UIStretch>();
  stretch->style = UIStretch::Style::Both;
  stretch->padding = Vec2(8.0f);
  return s;
}

// ---- The top bar ----

UI_Menu* BuildMenu(GameObject* root) {
  GameObject* menu = Node("UI_Menu", root);
  Panel(menu, 20);
  GameObject* top = Node("Top", menu);
  Anchor(top, UIAnchor::Side::Top, {0.0f, -40.0f});
  Sprite(top, "goldBack", "panel_dark", 190, 52, 1, Vec2(0.0f), UISprite::Type::Sliced);
  Sprite(top, "goldIcon", "coin", 40, 40, 2, {-68.0f, 0.0f});
  UILabel* gold = Label(top, "goldLabel", "0", 32, 130, 44, 3, {18.0f, 1.0f});
  gold->overflow = UILabel::Overflow::ShrinkContent;
  GameObject* gear = Node("settingObj", menu);
  Anchor(gear, UIAnchor::Side::TopRight, {-38.0f, -40.0f});
  Sprite(gear, "gear", "gear", 56, 56, 2);
  gear->AddComponent<UICollider>()->SetBox(Vec2(0.0f), {64.0f, 64.0f});

  auto* screen = menu->AddComponent<UI_Menu>();
  screen->goldLabel.Reset(gold);
  screen->settingObj.Reset(gear);
  return screen;
}

// An entry button of a selection screen: an icon and its caption. The screen behind it takes
// it over when it is built; until then the button only keeps the tap from kicking.
GameObject* EntryButton(GameObject* column, const std::string& name, const std::string& icon,
                        const std::string& caption, float y, float slideX) {
  GameObject* holder = Node(name + "Holder", column, {0.0f, y});
  GameObject* button = Node(name, holder);
  Sprite(button, "icon", icon, 68, 68, 2);
  Label(button, "caption", caption, 18, 96, 24, 3, {0.0f, -44.0f});
  button->AddComponent<UICollider>()->SetBox({0.0f, -10.0f}, {76.0f, 96.0f});
  auto* slide = Tween<TweenPosition>(button, 0.3f, UITweener::Method::EaseInOut);
  slide->from = Vec3(0.0f);
  slide->to = Vec3(slideX, 0.0f, 0.0f);
  return button;
}

std::vector<GameObject*> BuildEntryButtons(GameObject* root) {
  GameObject* entries = Node("EntryButtons", root);
  Panel(entries, 15);
  GameObject* left = Node("Left", entries);
  Anchor(left, UIAnchor::Side::Left, {50.0f, 0.0f});
  GameObject* right = Node("Right", entries);
  Anchor(right, UIAnchor::Side::Right, {-50.0f, 0.0f});
  return {EntryButton(left, "ballButton", "icon_ball", "Balls", 200.0f, -120.0f),
          EntryButton(left, "missionButton", "icon_mission", "Missions", 80.0f, -120.0f),
          EntryButton(right, "characterButton", "icon_character", "Players", 200.0f, 120.0f),
          EntryButton(right, "arrowButton", "icon_arrow", "Arrows", 80.0f, 120.0f)};
}

// The main screen's call to play, hidden while a kick runs.
GameObject* BuildTapHint(GameObject* root) {
  GameObject* hint = Node("UILightObj", root);
  Panel(hint, 12);
  GameObject* holder = Node("Holder", hint);
  Anchor(holder, UIAnchor::Side::Bottom, {0.0f, 90.0f});
  holder->AddComponent<UIBannerSpace>()->baseOffset = 90.0f;  // stays above the host's banner
  UILabel* label = Label(holder, "tapHint", "TAP TO KICK!", 40, 300, 56, 2);
  label->color = kWhite;
  auto* pulse = label->gameObject().AddComponent<TweenScale>();
  pulse->from = Vec3(1.0f);
  pulse->to = Vec3(1.08f);
  pulse->duration = 0.7f;
  pulse->method = UITweener::Method::EaseInOut;
  pulse->style = UITweener::Style::PingPong;
  return hint;
}

// ---- During a kick ----

UI_DistanceSlider* BuildDistanceSlider(GameObject* root, const std::vector<GameObject*>& entryButtons) {
  constexpr float kShownY = 268.0f;
  GameObject* panel = Node("UI_DistanceSlider", root, {0.0f, kShownY});
  Panel(panel, 11);
  Sprite(panel, "back", "panel_dark", 410, 104, 1, Vec2(0.0f), UISprite::Type::Sliced);

  // The current distance: a green bar with its figure riding the end of the fill.
  GameObject* cur = Node("curDistanceSlider", panel, {-24.0f, 16.0f});
  Sprite(cur, "Background", "bar_bg", 300, 26, 2, Vec2(0.0f), UISprite::Type::Sliced);
  UISprite* curFill = Sprite(cur, "Foreground", "bar_fill", 292, 18, 3, Vec2(0.0f), UISprite::Type::Filled);
  auto* curBar = cur->AddComponent<UIProgressBar>();
  curBar->SetForeground(curFill);
  GameObject* curThumb = Node("DistanceLabel", cur);
  UILabel* curLabel = Label(curThumb, "curDisLabel", "0m", 22, 90, 26, 6, {0.0f, 26.0f});
  curBar->SetThumb(curThumb);

  // The record: a gold bar with a marker and its figure.
  GameObject* rec = Node("recordSlider", panel, {-24.0f, -26.0f});
  Sprite(rec, "Background", "bar_bg", 300, 20, 2, Vec2(0.0f), UISprite::Type::Sliced);
  UISprite* recFill = Sprite(rec, "Foreground", "bar_record", 292, 12, 3, Vec2(0.0f), UISprite::Type::Filled);
  auto* recBar = rec->AddComponent<UIProgressBar>();
  recBar->SetForeground(recFill);
  GameObject* marker = Node("recordThumbParent", rec);
  auto* markerWidget = marker->AddComponent<UIWidget>();
  markerWidget->SetSize(40, 40);
  Sprite(marker, "marker", "marker", 22, 27, 7, {0.0f, 4.0f});
  UILabel* recLabel = Label(marker, "recordLabel", "0m", 16, 80, 20, 7, {0.0f, -20.0f});
  recLabel->color = kGold;
  recBar->SetThumb(marker);

  // The next unlock at the bars' end.
  GameObject* goal = Node("BallPosAnima", panel, {162.0f, -4.0f});
  Sprite(goal, "icon", "icon_ball", 40, 40, 4, {0.0f, 12.0f});
  UILabel* unlock = Label(goal, "unlockLabel", "0m", 18, 76, 22, 5, {0.0f, -22.0f});
  auto* goalTween = Tween<TweenPosition>(goal, 0.35f, UITweener::Method::BackOut);
  goalTween->from = Vec3(240.0f, -4.0f, 0.0f);
  goalTween->to = Vec3(162.0f, -4.0f, 0.0f);

  panel->AddComponent<ScaleUI>();  // narrow screens shrink the bars
  auto* posTween = Tween<TweenPosition>(panel, 0.35f, UITweener::Method::EaseInOut);
  posTween->from = Vec3(0.0f, kShownY, 0.0f);
  posTween->to = Vec3(0.0f, 560.0f, 0.0f);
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

UI_Misc* BuildMisc(GameObject* root) {
  GameObject* hud = Node("UI_Misc", root);
  Panel(hud, 10);

  // The judgement, popping in the upper third.
  UISprite* evaluate = Sprite(hud, "evaluateSprite", "perfect", 340, 96, 20, {0.0f, 140.0f});
  GameObject* ev = &evaluate->gameObject();
  auto* evPos = Tween<TweenPosition>(ev, 0.35f, UITweener::Method::BackOut);
  evPos->from = {0.0f, 200.0f, 0.0f};
  evPos->to = {0.0f, 140.0f, 0.0f};
  auto* evRot = Tween<TweenRotation>(ev, 0.3f, UITweener::Method::EaseOut);
  evRot->from = {0.0f, 0.0f, -14.0f};
  evRot->to = Vec3(0.0f);
  auto* evScale = Tween<TweenScale>(ev, 0.4f);
  evScale->from = Vec3(0.3f);
  evScale->to = Vec3(1.0f);
  ev->SetActive(false);

  // Gold amounts flying to the counter.
  for (int i = 0; i < 3; ++i) {
    GameObject* slot = Node("Gold_Add_" + std::to_string(i), hud);
    slot->AddComponent<UIWidget>()->SetSize(120, 40);
    Sprite(slot, "coin", "coin", 28, 28, 8, {-26.0f, 0.0f});
    UILabel* l = Label(slot, "Gold_label", "0", 28, 90, 34, 9, {26.0f, 1.0f});
    l->color = kGold;
    auto* pos = Tween<TweenPosition>(slot, 0.9f, UITweener::Method::EaseIn);
    (void)pos;
    auto* alpha = Tween<TweenAlpha>(slot, 0.9f, UITweener::Method::EaseIn);
    alpha->from = 1.0f;
    alpha->to = 0.0f;
    slot->SetActive(false);
  }

  // The record line across the screen at the flag's height.
  UISprite* line = Sprite(hud, "recordLine", "record_line", 480, 8, 4, Vec2(0.0f), UISprite::Type::Sliced);
  line->gameObject().AddComponent<UIStretch>()->style = UIStretch::Style::Horizontal;
  auto* lineTween = Tween<TweenAlpha>(&line->gameObject(), UI_Misc::RECORD_LINE_TIME);
  lineTween->from = 0.0f;
  lineTween->to = 1.0f;
  line->gameObject().SetActive(false);

  // The flag; its pole stands 30 units right of its origin, where the ball stopped.
  GameObject* flag = Node("FlagAnima", hud);
  auto* flagTween = Tween<TweenPosition>(flag, 0.55f, UITweener::Method::BounceOut);
  auto variant = [&](const std::string& name, const std::string& sprite, Vec4 color, UILabel*& label) {
    GameObject* v = Node(name, flag);
    UISprite* s = Sprite(v, "flag", sprite, 72, 112, 6, {30.0f - 9.5f, -6.0f});
    s->pivot = engine::ui::Pivot::BottomLeft;
    // The distance beside the cloth.
    label = Label(v, "label", "0m", 24, 110, 30, 7, {92.0f, 98.0f});
    label->pivot = engine::ui::Pivot::Left;
    label->alignment = UILabel::Alignment::Left;
    label->color = color;
    auto* pop = Tween<TweenScale>(v, 0.35f, UITweener::Method::BackOut);
    pop->from = Vec3(0.6f);
    pop->to = Vec3(1.0f);
    return v;
  };
  UILabel* normalLabel = nullptr;
  UILabel* bestLabel = nullptr;
  GameObject* normal = variant("FlagNormalObj", "flag", kWhite, normalLabel);
  GameObject* best = variant("FlagBestObj", "flag_best", kGold, bestLabel);
  flag->SetActive(false);

  // The large distance, sliding in beside the flag.
  UILabel* distance = Label(hud, "distanceLabel", "0M", 60, 240, 70, 12);
  distance->color = kGold;
  distance->pivot = engine::ui::Pivot::Left;
  distance->alignment = UILabel::Alignment::Left;
  auto* distanceTween = Tween<TweenPosition>(&distance->gameObject(), 0.45f, UITweener::Method::BackOut);
  distance->gameObject().SetActive(false);

  // The fade that hides the reset, above everything.
  GameObject* board = Node("board", root);
  Panel(board, 100);
  board->AddComponent<UIWidget>()->SetSize(8, 8);
  FullScreen(board, "dark", Vec4(kInk.r, kInk.g, kInk.b, 1.0f), 1);
  auto* boardCollider = board->AddComponent<UICollider>();
  boardCollider->SetBox(Vec2(0.0f), {4000.0f, 4000.0f});
  auto* boardTween = Tween<TweenAlpha>(board, 0.35f, UITweener::Method::EaseInOut);
  boardTween->from = 0.0f;
  boardTween->to = 1.0f;
  board->GetComponent<UIPanel>()->alpha = 0.0f;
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

// ---- The result dialog ----

UI_Accounts* BuildAccounts(GameObject* root) {
  GameObject* holder = Node("UI_Accounts", root);
  GameObject* dialog = Node("dialog", holder);
  Panel(dialog, 50);
  auto* alpha = Tween<TweenAlpha>(dialog, 0.25f, UITweener::Method::EaseOut);
  alpha->from = 0.0f;
  alpha->to = 1.0f;
  UISprite* dim = FullScreen(dialog, "backdrop", Vec4(kInk.r, kInk.g, kInk.b, 0.62f), 1);
  dim->gameObject().AddComponent<UICollider>();  // swallows taps around the card

  // Screens narrower than 480 : 800 shrink the card; the pop-in scales inside that.
  GameObject* fit = Node("fit", dialog, {0.0f, 10.0f});
  fit->AddComponent<ScaleUI>();
  GameObject* card = Node("card", fit);
  auto* scale = Tween<TweenScale>(card, 0.3f);
  scale->from = Vec3(0.6f);
  scale->to = Vec3(1.0f);
  Sprite(card, "panel", "panel", 400, 400, 2, Vec2(0.0f), UISprite::Type::Sliced);
  Sprite(card, "ribbon", "cup", 96, 96, 4, {0.0f, 196.0f});
  UILabel* type = InkLabel(card, "typeLabel", "this kick", 30, 340, 40, 5, {0.0f, 118.0f});
  Sprite(card, "coin", "coin", 56, 56, 5, {-96.0f, 52.0f});
  UILabel* gold = Label(card, "gold_Label", "0", 64, 220, 72, 6, {34.0f, 52.0f});
  gold->color = kGold;
  gold->outlineWidth = 3.0f;

  GameObject* collect = Node("collectButton", card, {0.0f, -48.0f});
  // The collect button carries a sweeping sheen.
  auto* collectBack = Node("back", collect)->AddComponent<UISpriteFlowLight>();
  collectBack->SetSpriteName("button_g01");
  collectBack->type = UISprite::Type::Sliced;
  collectBack->SetSize(310, 80);
  collectBack->depth = 5;
  collectBack->gameObject().AddComponent<UIFlowLightCtl>()->mPower = 0.45f;
  UILabel* collectLabel = Label(collect, "collectLabel", "Collect ~$ 0", 32, 280, 48, 7, {0.0f, 3.0f});
  collect->AddComponent<UICollider>()->SetBox(Vec2(0.0f), {310.0f, 80.0f});

  GameObject* dbl = Node("doubleButton", card, {0.0f, -142.0f});
  UISprite* dblBack = Sprite(dbl, "back", "button_g01", 310, 72, 5, Vec2(0.0f), UISprite::Type::Sliced);
  Sprite(dbl, "video", "video", 46, 36, 7, {-96.0f, 2.0f});
  Label(dbl, "label", "Double it!", 28, 200, 40, 7, {26.0f, 3.0f});
  auto* dblCollider = dbl->AddComponent<UICollider>();
  dblCollider->SetBox(Vec2(0.0f), {310.0f, 72.0f});
  dialog->SetActive(false);

  auto* screen = holder->AddComponent<UI_Accounts>();
  screen->alphaTween.Reset(alpha);
  screen->tweenScale.Reset(scale);
  screen->collectButton.Reset(collect);
  screen->doubleButton.Reset(dbl);
  screen->typeLabel.Reset(type);
  screen->gold_Label.Reset(gold);
  screen->collectLabel.Reset(collectLabel);
  screen->doubleBackSprite.Reset(dblBack);
  screen->doubleCollectCollider.Reset(dblCollider);
  return screen;
}

UI_Effect* BuildEffect(GameObject* root) {
  GameObject* layer = Node("UI_Effect", root);
  Panel(layer, 60);
  for (int i = 0; i < 3; ++i) {
    GameObject* icon = Node("RewardFlag" + std::to_string(i), layer);
    Sprite(icon, "star", "star", 44, 44, 2);
    icon->AddComponent<UIWidget>()->SetSize(44, 44);
    Tween<TweenPosition>(icon, 0.5f, UITweener::Method::EaseInOut);
    auto* a = Tween<TweenAlpha>(icon, 0.5f);
    a->from = 1.0f;
    a->to = 0.6f;
    auto* s = Tween<TweenScale>(icon, 0.5f);
    s->from = Vec3(1.2f);
    s->to = Vec3(0.8f);
    icon->SetActive(false);
  }
  auto* effect = layer->AddComponent<UI_Effect>();
  effect->rootTra = &layer->transform();
  return effect;
}

}  // namespace

GameObject* BuildGameInterface(GameObject* uiRoot) {
  if (!uiRoot) return nullptr;
  engine::BuildScope scope;  // the screens wake once every reference is set
  UI_Menu* menu = BuildMenu(uiRoot);
  std::vector<GameObject*> entries = BuildEntryButtons(uiRoot);
  GameObject* hint = BuildTapHint(uiRoot);
  UI_DistanceSlider* slider = BuildDistanceSlider(uiRoot, entries);
  UI_Misc* misc = BuildMisc(uiRoot);
  UI_Accounts* accounts = BuildAccounts(uiRoot);
  UI_Effect* effect = BuildEffect(uiRoot);

  GameObject* managerObject = Node("UIManager", uiRoot);
  auto* manager = managerObject->AddComponent<UIManager>();
  manager->ui_Menu.Reset(menu);
  manager->ui_distanceSlider.Reset(slider);
  manager->ui_misc.Reset(misc);
  manager->ui_Accounts.Reset(accounts);
  manager->ui_effect.Reset(effect);
  manager->UILightObj.Reset(hint);
  // The scene's loading screen stands beside the screens under the same root.
  if (engine::Transform* loading = uiRoot->transform().Find("UI_Loading"))
    manager->ui_load.Reset(loading->gameObject().GetComponent<UI_Loading>());
  return managerObject;
}

}  // namespace content
