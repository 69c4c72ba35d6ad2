// The mission screen: a card rising from the bottom with the next player to unlock (picture,
// name, description and the star bar) above the list of missions, one line each with its tier's
// name, description, progress bar and reward or pulsing claim button; the badge on the entry
// button; and the celebration of a player unlocked by stars.
#include <string>

#include "content/ContentRegistry.h"
#include "content/interface/FullPanel.h"
#include "content/interface/Screens.h"
#include "content/interface/UILayout.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIScrollView.h"
#include "game/screens/MissionLineItem.h"
#include "game/screens/UIPanelFit.h"
#include "game/screens/UI_Mission.h"

namespace content::interface {

namespace {

using engine::ui::UILabel;
using engine::ui::UISprite;
using engine::ui::UITweener;

namespace layout {
// Builds the mission screen's object tree out of fixed layout numbers and gives the parts that
// change at run time to two components, UI_Mission for the screen and MissionLineItem for a line.
// BuildMissionScreen gets the cards from BuildFullPanel, fills the top card, builds the hidden
// celebration, connects the entry buttons and puts one line into the grid. BuildMissionLine makes
// that line and is also registered as a template, so later lines share its layout. Texts, progress
// values and the choice of what a line shows are left to the components.
constexpr int kPanelDepth = 18;
// The top card under the gold counter; the kicker shows between it and the list, which takes
// the rest of the screen down to the bottom edge.
constexpr float kTopCardMargin = 104.0f;
constexpr float kTopCardHeight = 166.0f;
// The top card ends 104 + 166 = 270 units below the top edge, so 138 units stay free before the
// list begins at 408. A taller top card eats into that gap.
constexpr float kListTopMargin = 408.0f;
// Six more than the 92 of the line's background, which is the gap between neighbouring lines.
constexpr float kLineHeight = 98.0f;

// The next player, in the top card (y from its top edge).
constexpr Vec2 kTargetAt{0.0f, -96.0f};
// Centred at y = -96 and 116 high, the box runs from -38 to -154 and stays 12 units clear of the
// bottom of the 166-high card.
constexpr SpriteLayout kTargetBox{.sprite = "box_soft", .size = {412, 116}, .depth = 3, .type = UISprite::Type::Sliced};
constexpr SpriteLayout kPortraitFrame{
    .sprite = "portrait_frame", .size = {100, 100}, .depth = 4, .at = {-146.0f, 0.0f}};
// Shares the frame's centre and is 12 units smaller, so 6 units of frame show on each side.
constexpr SpriteLayout kPortrait{.sprite = "icon_character", .size = {88, 88}, .depth = 5, .at = {-146.0f, 0.0f}};
constexpr LabelLayout kNextCaption{.fontSize = 15, .size = {150, 20}, .depth = 5, .at = {-16.0f, 42.0f}};
// Positions are box centres, so the text starts at 46 - 140 = -94, just right of the portrait
// frame, which ends at -146 + 50 = -96. Changing a width means moving the centre by half the
// difference.
constexpr LabelLayout kName{.fontSize = 26, .size = {280, 30}, .depth = 5, .at = {46.0f, 20.0f}};
constexpr LabelLayout kDesc{.fontSize = 15, .size = {280, 36}, .depth = 5, .at = {46.0f, -10.0f}};
constexpr SpriteLayout kStarTrack{
    .sprite = "track", .size = {250, 26}, .depth = 5, .at = {58.0f, -40.0f}, .type = UISprite::Type::Sliced};
// Four units smaller than the track each way, which leaves a rim of 2 around a full bar.
constexpr SpriteLayout kStarFill{
    .sprite = "bar_star", .size = {246, 22}, .depth = 6, .at = {58.0f, -40.0f}, .type = UISprite::Type::Sliced};
// Covers the left end of the track, which starts at 58 - 125 = -67, and needs the higher depth to
// lie over the fill.
constexpr SpriteLayout kStarIcon{.sprite = "star", .size = {40, 40}, .depth = 7, .at = {-74.0f, -40.0f}};
constexpr LabelLayout kStarFigure{.fontSize = 18, .size = {120, 24}, .depth = 8, .at = {58.0f, -39.0f}};

// A line (origin at its centre): the tier's name, description and bar on the left; the tier
// stars, then the reward, the claim button or the done mark on the right.
constexpr SpriteLayout kLineBg{.sprite = "line_bg", .size = {412, 92}, .depth = 2, .type = UISprite::Type::Sliced};
// The background's left edge is at -206, so texts and bar start 16 units inside it. The offsets
// added to this value below are half the element's width, as in 270 / 2 = 135 for the name.
constexpr float kTextLeft = -190.0f;
constexpr LabelLayout kLineName{.fontSize = 22, .size = {270, 28}, .depth = 4, .at = {kTextLeft + 135.0f, 24.0f}};
constexpr LabelLayout kLineDesc{.fontSize = 17, .size = {276, 22}, .depth = 4, .at = {kTextLeft + 138.0f, 0.0f}};
constexpr SpriteLayout kTrack{.sprite = "track",
                              .size = {190, 22},
                              .depth = 3,
                              .at = {kTextLeft + 95.0f, -26.0f},
                              .type = UISprite::Type::Sliced};
constexpr SpriteLayout kFill{.sprite = "bar_fill",
                             .size = {186, 18},
                             .depth = 4,
                             .at = {kTextLeft + 95.0f, -26.0f},
                             .type = UISprite::Type::Sliced};
// The bar ends at x = 0 and this box starts at -190 + 240 - 44 = 6, so the figure reads right
// beside it.
constexpr LabelLayout kFigure{.fontSize = 16, .size = {88, 22}, .depth = 5, .at = {kTextLeft + 240.0f, -26.0f}};

constexpr float kRightX = 146.0f;
constexpr Vec2 kTierStarsAt{kRightX, 31.0f};
constexpr SpriteLayout kTierStar{.sprite = "star_empty", .size = {15, 15}, .depth = 4};
// One unit more than a star's width; five stars span 4 * 16 + 15 = 79 units.
constexpr float kTierStarStep = 16.0f;
constexpr int kMaxTierStars = 5;
constexpr Vec2 kRightAt{kRightX, -8.0f};
constexpr SpriteLayout kClaimBack{
    .sprite = "button_g01", .size = {108, 56}, .depth = 5, .type = UISprite::Type::Sliced};
constexpr LabelLayout kClaimCaption{.fontSize = 20, .size = {96, 24}, .depth = 7, .at = {0.0f, 9.0f}};
constexpr LabelLayout kClaimReward{.fontSize = 16, .size = {96, 20}, .depth = 7, .at = {0.0f, -12.0f}};
// At its widest the button measures 108 * 1.08, about 116.6, and reaches x = 204.3, still inside
// the line's right edge at 206. Its top then reaches y = 22.2, just under the tier stars, which
// begin at 23.5. A stronger pulse would touch both.
constexpr float kClaimPulse = 1.08f;
constexpr float kClaimPulsePeriod = 0.9f;
constexpr LabelLayout kReward{.fontSize = 24, .size = {104, 30}, .depth = 5, .at = {0.0f, 0.0f}};
constexpr SpriteLayout kCheck{.sprite = "check", .size = {40, 40}, .depth = 5, .at = {0.0f, 6.0f}};
constexpr LabelLayout kDone{.fontSize = 15, .size = {96, 18}, .depth = 5, .at = {0.0f, -24.0f}};

// The celebration, over everything but the reward icons.
constexpr int kCelebrationDepth = 40;
constexpr float kCelebrationFade = 0.25f;
constexpr float kCelebrationDim = 0.82f;
constexpr LabelLayout kUnlockTitle{.fontSize = 36, .size = {420, 46}, .depth = 6, .at = {0.0f, 230.0f}};
constexpr SpriteLayout kGlow{.sprite = "glow", .size = {230, 230}, .depth = 2};
constexpr float kGlowTurn = 5.0f;
constexpr SpriteLayout kBigFrame{.sprite = "portrait_frame", .size = {100, 100}, .depth = 3};
constexpr SpriteLayout kBigPortrait{.sprite = "icon_character", .size = {88, 88}, .depth = 4};
// The box's top is at -54, just below the frame's lower edge at -50.
constexpr LabelLayout kUnlockName{.fontSize = 22, .size = {200, 28}, .depth = 5, .at = {0.0f, -68.0f}};
}  // namespace layout

// Byte values are divided by 255 to give the 0 to 1 range of a colour, so 0x55 = 85 becomes 0.333.
const Vec4 kSoftInk{0x55 / 255.0f, 0x60 / 255.0f, 0x6E / 255.0f, 1.0f};
const Vec4 kAccent{1.0f, 0x8A / 255.0f, 0x1F / 255.0f, 1.0f};
const Vec4 kCoinRim{0xE3 / 255.0f, 0x9B / 255.0f, 0x17 / 255.0f, 1.0f};
const Vec4 kGreen{0x23 / 255.0f, 0x93 / 255.0f, 0x3F / 255.0f, 1.0f};

// Sets the alignment but leaves the pivot alone, so the layout's position still means the box's
// centre and the text starts half a width to its left.
UILabel* LeftInk(GameObject* parent, const std::string& name, const std::string& text, const LabelLayout& l,
                 Vec4 color = kInk) {
  UILabel* label = InkLabel(parent, name, text, l);
  label->alignment = UILabel::Alignment::Left;
  label->color = color;
  return label;
}

}  // namespace

// One mission line, the template of every line of the list.
GameObject* BuildMissionLine(GameObject* parent) {
  using engine::ui::UICollider;
  // A line can be built from the template on its own, so it holds its own scope: MissionLineItem
  // must not wake between being added and getting its references.
  engine::BuildScope scope;
  GameObject* line = Node("Item00", parent);
  UISprite* bg = Sprite(line, "bg", layout::kLineBg);
  bg->gameObject().AddComponent<UICollider>();  // drags on the line scroll the list
  UILabel* name = LeftInk(line, "NameLabel", "", layout::kLineName);
  GameObject* stars = Node("TierStars", line, layout::kTierStarsAt);
  // The stars are all created on the same spot; the line item receives the holder and the step
  // between them.
  for (int i = 0; i < layout::kMaxTierStars; ++i) Sprite(stars, "star" + std::to_string(i), layout::kTierStar);
  UILabel* desc = LeftInk(line, "DescLabel", "", layout::kLineDesc, kSoftInk);
  Sprite(line, "track", layout::kTrack);
  GameObject* barObject = Node("Slider", line);
  UISprite* fill = Sprite(barObject, "fill", layout::kFill);
  auto* bar = barObject->AddComponent<engine::ui::UIProgressBar>();
  // The fill alone belongs to the bar. The track is a separate sprite under the line and keeps its
  // full width at any progress.
  bar->SetForeground(fill);
  UILabel* figure = LeftInk(line, "SliderLabel", "", layout::kFigure, kSoftInk);

  // Reward, claim button and done mark overlap in this holder and are all left active here. The
  // line item gets a reference to each, and only one at a time makes a readable line.
  GameObject* right = Node("right", line, layout::kRightAt);
  GameObject* reward = Node("RewardObj", right);
  UILabel* rewardLabel = InkLabel(reward, "RewardLabel", "", layout::kReward);
  rewardLabel->color = kCoinRim;

  GameObject* claimHolder = Node("claimHolder", right);
  // This is the object the line item holds as its claim button, so switching it off removes the
  // picture, both captions and the tap area together.
  GameObject* claim = Node("claim", claimHolder);
  GameObject* pulse = Node("pulse", claim);
  Pulse(pulse, layout::kClaimPulse, layout::kClaimPulsePeriod);
  Sprite(pulse, "back", layout::kClaimBack);
  Label(pulse, "caption", "Claim", layout::kClaimCaption);
  UILabel* claimReward = Label(pulse, "ClaimRewardLabel", "", layout::kClaimReward);
  // The collider sits above the pulsing node, so the tap area keeps its 108 by 56 while the
  // picture grows and shrinks. This object has no sprite of its own, hence the explicit box.
  claim->AddComponent<UICollider>()->SetBox(
      Vec2(0.0f), Vec2(static_cast<float>(layout::kClaimBack.size.w), static_cast<float>(layout::kClaimBack.size.h)));

  GameObject* done = Node("CompleteFlag", right);
  Sprite(done, "check", layout::kCheck);
  InkLabel(done, "caption", "Done", layout::kDone)->color = kGreen;

  auto* item = line->AddComponent<MissionLineItem>();
  item->NameLabel.Reset(name);
  item->DescLabel.Reset(desc);
  item->Slider.Reset(bar);
  item->SliderLabel.Reset(figure);
  item->SliderSpFore.Reset(fill);
  item->CompleteFlag.Reset(done);
  item->RewardLabel.Reset(rewardLabel);
  item->ClaimRewardLabel.Reset(claimReward);
  item->ClaimBtnObj.Reset(claim);
  item->RewardObj.Reset(reward);
  item->BgSp.Reset(bg);
  item->TierStars.Reset(stars);
  item->tierStarStep = layout::kTierStarStep;
  // The line leaves without an owner; the caller has to set it, as BuildMissionScreen does for the
  // first one.
  return line;
}

// Opens no build scope of its own and adds UI_Mission before setting its references, so it has to
// be called inside one, as BuildGameInterface does.
UI_Mission* BuildMissionScreen(GameObject* root) {
  using engine::ui::UICollider;
  FullPanelLayout frame;
  frame.holderName = "UI_Mission";
  frame.backName = "missionBack";
  frame.title = "Missions";
  frame.panelDepth = layout::kPanelDepth;
  frame.topCardMargin = layout::kTopCardMargin;
  frame.topCardHeight = layout::kTopCardHeight;
  frame.listTopMargin = layout::kListTopMargin;
  // Cell width and cells a row keep their defaults, 412 and 1, which match the width of the line's
  // background and give a single column.
  frame.cellHeight = layout::kLineHeight;
  FullPanelParts parts = BuildFullPanel(root, frame);

  // The next player to unlock.
  GameObject* target = Node("target", parts.top, layout::kTargetAt);
  Sprite(target, "box", layout::kTargetBox);
  Sprite(target, "frame", layout::kPortraitFrame);
  UISprite* portrait = Sprite(target, "targetIcon", layout::kPortrait);
  LeftInk(target, "caption", "NEXT PLAYER", layout::kNextCaption, kAccent);
  UILabel* name = LeftInk(target, "TargetNameLabel", "", layout::kName);
  UILabel* desc = LeftInk(target, "TargetDescLabel", "", layout::kDesc, kSoftInk);
  // Shrinks a long description to fit its 280 by 36 box, because the star bar follows directly
  // underneath.
  desc->overflow = UILabel::Overflow::ShrinkContent;
  Sprite(target, "track", layout::kStarTrack);
  GameObject* barObject = Node("TargetSlider", target);
  UISprite* fill = Sprite(barObject, "fill", layout::kStarFill);
  auto* bar = barObject->AddComponent<engine::ui::UIProgressBar>();
  bar->SetForeground(fill);
  Sprite(target, "star", layout::kStarIcon);
  UILabel* figure = Label(target, "TargetSliderLabel", "0/0", layout::kStarFigure);

  // The celebration.
  GameObject* party = Node("MissionUnlock", root);
  // Hangs from the root rather than the screen's holder, so it does not depend on the holder being
  // active. Depth 40 puts it over the mission cards at 18 but under the guide at 90.
  Panel(party, layout::kCelebrationDepth);
  auto* fade = Tween<engine::ui::TweenAlpha>(party, layout::kCelebrationFade, UITweener::Method::EaseOut);
  fade->from = 0.0f;
  fade->to = 1.0f;
  UISprite* dim = FullScreen(party, "backdrop", Vec4(kInk.r, kInk.g, kInk.b, layout::kCelebrationDim), 1);
  dim->gameObject().AddComponent<UICollider>();  // nothing below reacts while it plays
  UILabel* title = Label(party, "title", "New player unlocked!", layout::kUnlockTitle);
  title->color = kGold;
  title->outlineWidth = 3.0f;
  GameObject* mover = Node("Movetarget", party);
  // The glow has its own node so that it can turn without turning the frame, portrait and name,
  // which share the mover.
  GameObject* glowObject = Node("glow", mover);
  Sprite(glowObject, "glow", layout::kGlow);
  auto* turn = glowObject->AddComponent<engine::ui::TweenRotation>();
  turn->from = Vec3(0.0f);
  // A full circle ends at the angle it began with, so the loop restarts without a visible jump.
  turn->to = Vec3(0.0f, 0.0f, -360.0f);
  turn->duration = layout::kGlowTurn;
  turn->style = UITweener::Style::Loop;
  Sprite(mover, "frame", layout::kBigFrame);
  UISprite* bigPortrait = Sprite(mover, "EffectIcon", layout::kBigPortrait);
  UILabel* bigName = Label(mover, "EffectNameLabel", "", layout::kUnlockName);
  // Both objects start switched off, so the celebration needs two activations: the party for
  // backdrop and title, the mover for the portrait group.
  mover->SetActive(false);
  party->SetActive(false);

  // The entry button's badge.
  GameObject* entry = FindUnder(root, "missionButton");
  // Returns nullptr without the button, so a missing entry button leaves the badge reference empty
  // too.
  GameObject* badge = EntryBadge(root, "missionButton", "MissionRemindFlag");

  auto* screen = parts.holder->AddComponent<UI_Mission>();
  if (entry) {
    screen->MissionBtn.Reset(entry->GetComponentInChildren<UISprite>(true));
    screen->mission_anima.Reset(entry->GetComponent<engine::ui::TweenPosition>());
  }
  // Buttons are matched by name, and one that is missing or has no position tween is skipped
  // silently. The list can therefore hold fewer than three slides, and renaming a button drops it
  // without an error.
  for (const char* other : {"ballButton", "characterButton", "arrowButton"})
    if (GameObject* button = FindUnder(root, other))
      if (auto* slide = button->GetComponent<engine::ui::TweenPosition>()) screen->otherEntryTweens.emplace_back(slide);
  screen->MissionRemindFlag.Reset(badge);
  screen->backBtn.Reset(parts.backSprite);
  screen->BigbackButton.Reset(parts.catcher);
  screen->scrollView.Reset(parts.scroll);
  screen->parGrid.Reset(parts.grid);
  screen->popup_anima.Reset(parts.popupTween);
  screen->Back_anima.Reset(parts.backTween);
  screen->TargetSlider.Reset(bar);
  screen->TargetSliderLabel.Reset(figure);
  screen->TargetNameLabel.Reset(name);
  screen->TargetDescLabel.Reset(desc);
  screen->TargetSliderFore.Reset(fill);
  screen->targetIcon.Reset(portrait);
  screen->Movetarget.Reset(mover);
  screen->EffectIcon.Reset(bigPortrait);
  screen->EffectNameLabel.Reset(bigName);
  screen->EffectBgAlpha.Reset(fade);
  // The first line; the screen makes the others from the same template.
  if (MissionLineItem* first = BuildMissionLine(&parts.grid->gameObject())->GetComponent<MissionLineItem>()) {
    // The owner can only be set here, because BuildMissionLine knows nothing of the screen.
    first->owner.Reset(screen);
    screen->LineItemLists.emplace_back(first);
  }
  return screen;
}

// Registers the same function that builds the first line, so a layout change reaches the first and
// the later lines alike. Code that asks for the template must use exactly this path.
LONGSHOT_CONTENT(MissionLineTemplate) {
  engine::Resources::RegisterTemplate("Interface/MissionLine",
                                      [](engine::GameObject* parent) { return BuildMissionLine(parent); });
}

}  // namespace content::interface
