/*
 * Runs one upgrade page: it shows a property's level, price and effect, decides whether the button
 * can be pressed, and carries out the upgrade. Reset must come first, since it stores the panel's
 * callbacks and the button's normal sprite; ShowUI and HideUI then slide the page in and out. A
 * tap either pays with gold and raises the level at once, or notes a pending level in targetLevel,
 * which OnVideoAdsDone gives once the video has been watched. The static property table at the end
 * maps a page index to the stored level, the price and the percentage, so the rest of the code
 * needs no case per property. After either kind of upgrade the whole panel is refreshed, because
 * the change can alter what the other pages offer.
 */
#include "game/screens/UI_UpgradeItem.h"

#include <climits>
#include <string>
#include <utility>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"
#include "game/ball/Ball.h"
#include "game/flow/Effects.h"
#include "game/flow/GameController.h"
#include "game/flow/GameSound.h"
#include "game/host/MyAnalytics.h"
#include "game/host/Platform.h"
#include "game/progression/DataCalManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/Label_Counter.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Upgrade.h"

namespace {

// The −1 given without a controller equals no page's index, so IsOfferedPage is then false for the
// panel's pages.
int CurAdsUpgradeIndex() {
  const GameController* game = UIManager::Controller();
  return game ? game->CurAdsUpgradeIndex() : -1;
}

bool IsVideoReady() {
  Platform* platform = Platform::HasInstance() ? Platform::Instance() : nullptr;
  return platform && platform->IsVideoAdsReady();
}

}  // namespace

void UI_UpgradeItem::Reset(int idx, std::function<void()> backfun, std::function<void(int)> clickfun,
                           std::function<void(int, bool)> Updaterem) {
  index = idx;
  UpdateGoldBack = std::move(backfun);
  closefun = std::move(clickfun);
  updateReminder = std::move(Updaterem);
  // Read before the first refresh, which may put the disabled sprite on the button;
  // ChangeUpgradeSprite returns to this name later.
  if (engine::ui::UISprite* sprite = BtnSp.Get()) BtnSpName = sprite->SpriteName();
  if (engine::ui::TweenPosition* slide = AnimaPos.Get()) {
    // Puts the page at the closed end of its slide without playing it, so the first ShowUI starts
    // from there.
    slide->ResetToBeginning();
    slide->Sample(0.0f, false);
    slide->SetEnabled(false);
    // A page that has slid shut leaves the screen: nothing of it is drawn or found.
    engine::Ref<UI_UpgradeItem> self(this);
    slide->onFinished.Add([self] {
      // IsShow is checked when the slide ends, not when it starts: a page reopened while closing
      // stays active. Each Reset adds another such listener, so one call per page is enough.
      if (UI_UpgradeItem* page = self.Get(); page && !page->IsShow) page->gameObject().SetActive(false);
    });
  }
  // No int level reaches infinity, so after Reset the last level is decided by the other tests in
  // IsAtLastLevel.
  maxLevel = std::numeric_limits<float>::infinity();
  IsShow = false;
  gameObject().SetActive(false);
}

void UI_UpgradeItem::ShowUI(int curindex) {
  index = curindex;
  // Done before the early return, so showing a page that is already open still brings its labels
  // up to date.
  UpdateInfo();
  if (IsShow) return;
  IsShow = true;
  gameObject().SetActive(true);
  if (engine::ui::TweenPosition* slide = AnimaPos.Get()) slide->PlayForward();
}

void UI_UpgradeItem::HideUI() {
  if (!IsShow) return;
  IsShow = false;
  // Taps are cut off at once, while the page is still visible on its way out. Without a slide to
  // wait for, the page is switched off directly.
  SetColliderOn(false);
  if (engine::ui::TweenPosition* slide = AnimaPos.Get())
    slide->PlayReverse();
  else
    gameObject().SetActive(false);
}

void UI_UpgradeItem::UpdateInfo() {
  const int level = GetPropertyLevel(index);
  if (engine::ui::UILabel* l = curlevelLabel.Get()) l->SetText("Level " + std::to_string(level));
  if (engine::ui::UILabel* l = PriceLabel.Get())
    l->SetText("~$ " + Label_Counter::ChangeNumToString(GetUpgradeGold(index, level)));
  if (engine::ui::UILabel* l = curValueLabel.Get()) {
    const std::string value = std::to_string(GetDescriptionPercent(index, level));
    l->SetText(index == GOLD_INDEX ? value : value + "%");
  }
}

bool UI_UpgradeItem::IsAtLastLevel(int level) const {
  // INT_MAX counts as the last level because the upgrade computes level + 1, which would overflow
  // there; a negative level is refused as well.
  return static_cast<float>(level) >= maxLevel || level == INT_MAX || level < 0;
}

bool UI_UpgradeItem::IsOfferedPage() const {
  return index == CurAdsUpgradeIndex();
}

void UI_UpgradeItem::UpdateUpgradeButtonState() {
  const int level = GetPropertyLevel(index);
  // The cases go by priority: last level, then a kick in progress, then the free offer, then the
  // price. An offered page at its last level therefore shows the maximum label and no video icon.
  if (IsAtLastLevel(level)) {
    SetActive(MaxLabel, true);
    ChangeUpgradeSprite(false);
    SetPriceAlpha(0.0f);
    SetVideoIcon(false);
    SetColliderOn(false);
    return;
  }
  const bool offered = IsOfferedPage();
  // During a run the button is dead whatever the gold, but it still shows what it will ask for
  // afterwards: the video icon on the offered page, the price on the others.
  if (GameController::gameState == GameState::Run) {
    SetActive(MaxLabel, false);
    ChangeUpgradeSprite(false);
    SetPriceAlpha(1.0f);
    SetVideoIcon(offered);
    SetActive(PriceLabel, !offered);
    SetColliderOn(false);
    return;
  }
  if (offered) {
    // The offer can be pressed only in the Normal state, so a tutorial step disables it even when
    // a video is ready.
    UpdateUpgradeAdsState(GameController::gameState == GameState::Normal && IsVideoReady());
    return;
  }
  // Having exactly the price is enough: 500 gold buys an upgrade that costs 500, 499 leaves the
  // button disabled.
  const bool affordable = PlayerPrefsManager::Gold() >= GetUpgradeGold(index, level);
  SetActive(MaxLabel, false);
  ChangeUpgradeSprite(affordable);
  SetPriceAlpha(1.0f);
  SetActive(PriceLabel, true);
  SetVideoIcon(false);
  SetColliderOn(affordable);
}

void UI_UpgradeItem::UpdateUpgradeAdsState(bool isEnabled) {
  // The panel sends this to every page, so the others have to drop out here or they would lose
  // their price to a video icon.
  if (!IsOfferedPage()) return;
  SetActive(MaxLabel, false);
  ChangeUpgradeSprite(isEnabled);
  SetPriceAlpha(1.0f);
  SetVideoIcon(true);
  SetActive(PriceLabel, false);
  SetColliderOn(isEnabled);
}

void UI_UpgradeItem::ChangeUpgradeSprite(bool isEnabled) {
  if (engine::ui::UISprite* sprite = BtnSp.Get()) sprite->SetSpriteName(isEnabled ? BtnSpName : DISABLED_SPRITE);
  if (engine::ui::TweenScale* pulse = ScaleAnimas.Get()) {
    if (isEnabled) {
      // A pulse that is already running is left alone, so frequent refreshes don't disturb it.
      // Disabling sets it back to its first frame, so the button doesn't stay at a size from
      // mid-pulse.
      if (!pulse->Enabled()) pulse->PlayForward();
    } else {
      pulse->ResetToBeginning();
      pulse->Sample(0.0f, false);
      pulse->SetEnabled(false);
    }
  }
  // Reported on each refresh, not only on a change; the panel compares it with the badge's present
  // state.
  if (updateReminder) updateReminder(index, isEnabled);
}

void UI_UpgradeItem::OnClickUpgradeBtn() {
  const int level = GetPropertyLevel(index);
  // Checked again here and not left to the collider, since the level or the game state may have
  // changed since the last refresh.
  if (IsAtLastLevel(level) || GameController::gameState == GameState::Run) return;
  GameController* game = UIManager::Controller();
  UI_Upgrade* panel = gameObject().GetComponentInParent<UI_Upgrade>();
  if (IsOfferedPage()) {
    // The free upgrade: the level comes when the video has been watched.
    targetLevel = level + 1;
    if (game) game->OnFreeUpgradeButtonClicked();
    if (panel) panel->RunGuideFinished();
    MyAnalytics::UpgradeTap(index, true);
    return;
  }
  const int price = GetUpgradeGold(index, level);
  if (PlayerPrefsManager::Gold() < price) return;
  // The gold and the level go to the profile together, in one save.
  PlayerPrefsManager::AddGold(-static_cast<int64_t>(price), "upgrade");
  // With 500 gold, a price of 120 and level 3, the profile now holds 380 gold and level 4. The
  // labels and buttons are refreshed only after this, as they read the profile again.
  SetPropertyLevel(index, level + 1);
  if (game) game->RefershAdUpgradeTime();
  engine::PlayerPrefs::Save();
  UpdateInfo();
  // Refreshes all the pages, because the gold just spent may have made their upgrades too
  // expensive.
  if (panel) panel->UpdateUpgradeButtonState();
  if (Effects* fx = engine::Service<Effects>()) fx->ShowUpgradeFireworks(ButtonViewPos());
  if (GameSound* sound = engine::Service<GameSound>()) sound->PlayUpgradeEffect();
  MyAnalytics::UpgradeTap(index, false);
  if (UpdateGoldBack) UpdateGoldBack();
  if (panel) panel->RunGuideFinished();
}

void UI_UpgradeItem::OnClickBackBtn() {
  if (!IsShow) return;
  if (closefun) closefun(index);
  if (GameSound* sound = engine::Service<GameSound>()) sound->PlayButtonEffect();
}

void UI_UpgradeItem::OnVideoAdsDone(bool isSuccess) {
  if (!isSuccess) return;
  // The pending level is given once, and never lowers a level bought since it was asked for.
  const int pending = std::exchange(targetLevel, 0);
  // Asked for at level 4, the pending level is 5. If the level is still 4 it is given; if 5 has
  // been bought meanwhile, nothing is written. A repeated result finds 0 pending and changes no
  // level.
  if (pending > GetPropertyLevel(index)) {
    SetPropertyLevel(index, pending);
    engine::PlayerPrefs::Save();
  }
  UpdateInfo();
  if (UI_Upgrade* panel = gameObject().GetComponentInParent<UI_Upgrade>()) panel->UpdateUpgradeButtonState();
  if (GameSound* sound = engine::Service<GameSound>()) sound->PlayUpgradeEffect();
}

// ---- The property table ----

int UI_UpgradeItem::GetPropertyLevel(int index) {
  switch (index) {
    case STRENGTH_INDEX: return PlayerPrefsManager::Stength_Level();
    case SPEED_INDEX: return PlayerPrefsManager::Speed_Level();
    case ELASTICITY_INDEX: return PlayerPrefsManager::Elasticity_Level();
    case GOLD_INDEX: return PlayerPrefsManager::Gold_Level();
    default: return 0;
  }
}

// An index without a price formula, the gold property included, costs 0; GetDescriptionPercent
// gives 0 in the same cases.
int UI_UpgradeItem::GetUpgradeGold(int index, int level) {
  const DataCalManager& calc = DataCalManager::Instance();
  switch (index) {
    case STRENGTH_INDEX: return calc.GetPowerUpGold(level);
    case SPEED_INDEX: return calc.GetSpeedUpGold(level);
    case ELASTICITY_INDEX: return calc.GetElasticUpGold(level);
    default: return 0;
  }
}

int UI_UpgradeItem::GetDescriptionPercent(int index, int level) {
  const DataCalManager& calc = DataCalManager::Instance();
  switch (index) {
    case STRENGTH_INDEX: return calc.GetPowerPercent(level);
    case SPEED_INDEX: return calc.GetSpeedPercent(level);
    case ELASTICITY_INDEX: return calc.GetElasticPercent(level);
    default: return 0;
  }
}

// Writes the level and updates the matching mission's reminder, but doesn't save: both callers do
// that themselves, which lets a purchase store its gold and level together. A level of 0 or less
// is ignored.
void UI_UpgradeItem::SetPropertyLevel(int index, int targetLevel) {
  if (targetLevel <= 0) return;
  int mission = GameDefine::INVALID;
  switch (index) {
    case STRENGTH_INDEX:
      PlayerPrefsManager::SetStength_Level(targetLevel);
      mission = GameDefine::UPGRADE_STRENGTH_TIMES;
      break;
    case SPEED_INDEX:
      PlayerPrefsManager::SetSpeed_Level(targetLevel);
      mission = GameDefine::UPGRADE_SPEED_TIMES;
      break;
    case ELASTICITY_INDEX:
      PlayerPrefsManager::SetElasticity_Level(targetLevel);
      // The ball in play bounces with the new level at once.
      if (::Ball* ball = engine::Service<::Ball>(); ball && UIManager::Controller()) ball->UpgradeBallProperty();
      mission = GameDefine::UPGRADE_BOUNCINES_TIMES;
      break;
    // Returns before the mission update, as no upgrade mission is assigned to this property here.
    case GOLD_INDEX: PlayerPrefsManager::SetGold_Level(targetLevel); return;
    default: return;
  }
  if (GameController* game = UIManager::Controller())
    if (MissionManager* missions = game->CurMissionManager.Get()) missions->UpdateMissionReminder(mission);
}

// ---- Widgets ----

void UI_UpgradeItem::SetColliderOn(bool on) {
  // The panel refreshes closed pages too; requiring IsShow keeps their buttons from taking taps,
  // even where the upgrade is affordable.
  if (engine::ui::UICollider* collider = upgradeCollider.Get()) collider->SetEnabled(on && IsShow);
}

void UI_UpgradeItem::SetPriceAlpha(float alpha) {
  if (engine::ui::UIWidget* price = PriceWi.Get()) price->SetAlpha(alpha);
}

void UI_UpgradeItem::SetActive(engine::Ref<engine::ui::UILabel>& label, bool on) {
  // Touches the object only when its state differs, so a refresh that changes nothing doesn't
  // switch it again.
  if (engine::ui::UILabel* l = label.Get(); l && l->gameObject().ActiveSelf() != on) l->gameObject().SetActive(on);
}

void UI_UpgradeItem::SetVideoIcon(bool on) {
  if (engine::ui::UISprite* icon = VideoSp.Get(); icon && icon->gameObject().ActiveSelf() != on)
    icon->gameObject().SetActive(on);
}

engine::Vec3 UI_UpgradeItem::ButtonViewPos() const {
  const engine::ui::UISprite* sprite = BtnSp.Get();
  // Without the button's sprite the fireworks get a fixed place in the view, the same one the
  // panel falls back on after a video.
  return sprite ? UIManager::ChangeUIPosToViewPos(sprite->transform()) : engine::Vec3(0.5f, 0.2f, 0.0f);
}
