/*
 * Shows one mission's current tier and pays its reward when claimed. Reset binds a record and
 * calls UpdateInfo, which reads stage and value from the mission manager, or from the stored
 * profile when there is none, and keeps them in the Cur fields and IsCompleteFlag. OnClickClaimBtn
 * relies on those copies, lets the manager confirm the claim, then pays, saves and starts a
 * cooldown. Update counts the cooldown down and refreshes the line once it ends.
 */
#include "game/screens/MissionLineItem.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "game/progression/MissionData.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Mission.h"
#include "game/shared/GameDefine.h"

namespace {

// Line colours: a finished mission's card turns a light green.
const engine::Vec4 kLineColor{1.0f};
const engine::Vec4 kDoneColor{0xE3 / 255.0f, 0xF6 / 255.0f, 0xE6 / 255.0f, 1.0f};

std::string Thousands(int64_t n, bool shorten) {
  // 10000 itself is still written in full; 10001 becomes "10k", the remainder being dropped.
  if (shorten && n > 10000) return std::to_string(n / 1000) + "k";
  return std::to_string(n);
}

void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
  if (engine::GameObject* o = ref.Get()) o->SetActive(active);
}

void SetText(const engine::Ref<engine::ui::UILabel>& ref, const std::string& text) {
  if (engine::ui::UILabel* l = ref.Get()) l->SetText(text);
}

}  // namespace

std::string MissionLineItem::SliderText(int missionType, int value, int target) {
  const bool shorten = missionType == GameDefine::FLY_DISTANCE || missionType == GameDefine::COLLECT_COINS;
  return "[" + Thousands(value, shorten) + "/" + Thousands(target, shorten) + "]";
}

void MissionLineItem::Awake() {
  // The claim itself is bound here, the press feedback with it; the click is live in the mission
  // screen's set.
  if (engine::GameObject* button = ClaimBtnObj.Get()) {
    // The handler holds a Ref, so a click that finds no line does nothing.
    engine::Ref<MissionLineItem> self(this);
    engine::ui::UIEventListener::Get(*button)->RegisterButtonMethod(
        [self](engine::GameObject*) {
          if (MissionLineItem* line = self.Get()) line->OnClickClaimBtn();
        },
        UIManager::Mission, true);
  }
}

void MissionLineItem::Update() {
  if (cooldown_ <= 0.0f) return;
  // Unscaled time keeps the cooldown running while the game's time is slowed or stopped.
  cooldown_ -= engine::Time::UnscaledDeltaTime();
  if (cooldown_ <= 0.0f) UpdateInfo();
}

void MissionLineItem::Reset(const MissionData* curdata) {
  curMissionData = curdata;
  // A line bound to another record must not inherit the cooldown of the previous claim.
  cooldown_ = 0.0f;
  // Scripts click a line's claim button by the mission's kind: "claim10".
  if (engine::GameObject* button = ClaimBtnObj.Get(); button && curdata)
    button->SetName("claim" + std::to_string(curdata->Type));
  UpdateInfo();
}

void MissionLineItem::UpdateInfo() {
  const MissionData* m = curMissionData;
  if (!m) return;
  MissionManager* missions = UI_Mission::Missions();
  const int kind = m->Type;
  // The stage serves as an index further down, so a negative stored one is raised to 0.
  CurMissionState = missions ? missions->GetMissionState(kind) : std::max(PlayerPrefsManager::GetMissionState(kind), 0);
  CurMissionValue = missions ? missions->GetMissionValue(kind) : PlayerPrefsManager::GetMissionValue(kind);
  const std::vector<int>& targets = m->GetTarget();
  const std::vector<int>& rewards = m->GetRewardValue();
  const int tiers = m->TierCount();
  const int s = CurMissionState;
  // The stage is both the number of tiers claimed and the index of the current one. With three
  // tiers, 0 to 2 are in progress and 3 is finished, which shows the tier at index 2 again.
  const bool finished = s >= tiers;
  // A row without a single playable tier shows as done with nothing to claim.
  const int shownTier = finished ? std::max(tiers - 1, 0) : s;
  const int target =
      targets.empty() ? 0 : targets[static_cast<std::size_t>(std::min<int>(shownTier, targets.size() - 1))];

  SetText(NameLabel, m->GetName(shownTier));
  SetText(DescLabel, m->GetDesc(target));
  if (finished) {
    // Cleared so that OnClickClaimBtn turns away a press on a finished mission.
    IsCompleteFlag = false;
    if (engine::ui::UIProgressBar* bar = Slider.Get()) bar->SetValue(1.0f);
    SetText(SliderLabel, SliderText(kind, target, target));
  } else {
    IsCompleteFlag = CurMissionValue >= target;
    // A target of 0 gives a full bar instead of a division by zero. A value of 30 against 40 fills
    // 0.75, and 50 against 40 is capped at 1 below.
    const float fill = target > 0 ? static_cast<float>(CurMissionValue) / static_cast<float>(target) : 1.0f;
    if (engine::ui::UIProgressBar* bar = Slider.Get()) bar->SetValue(std::min(fill, 1.0f));
    SetText(SliderLabel, SliderText(kind, CurMissionValue, target));
    const std::string reward = std::to_string(rewards[static_cast<std::size_t>(s)]);
    SetText(RewardLabel, "~$ " + reward);
    SetText(ClaimRewardLabel, "~$ " + reward);
  }
  // Has to follow the bar's update, because it reads the value just set.
  RefreshSlider();
  // If the next tier is already reached right after a claim, neither the claim button nor the
  // reward shows until the cooldown is over.
  const bool cooling = cooldown_ > 0.0f;
  SetActive(CompleteFlag, finished);
  SetActive(ClaimBtnObj, !finished && IsCompleteFlag && !cooling);
  SetActive(RewardObj, !finished && !IsCompleteFlag);
  if (engine::ui::UISprite* bg = BgSp.Get()) bg->color = finished ? kDoneColor : kLineColor;
  // One star a tier, lit for the tiers claimed.
  if (engine::GameObject* stars = TierStars.Get()) {
    int i = 0;
    for (engine::Transform* child : stars->transform().Children()) {
      child->gameObject().SetActive(i < tiers);
      // Centres the row on its holder: with a step of 16, three stars stand at -16, 0 and 16, and
      // two at -8 and 8. Children beyond the tier count are placed too, but stay hidden.
      child->SetLocalPosition(
          {(static_cast<float>(i) - static_cast<float>(tiers - 1) * 0.5f) * tierStarStep, 0.0f, 0.0f});
      if (auto* star = child->gameObject().GetComponent<engine::ui::UISprite>())
        star->SetSpriteName(i < std::min(s, tiers) ? "star" : "star_empty");
      ++i;
    }
  }
}

void MissionLineItem::RefreshSlider() {
  engine::ui::UIProgressBar* bar = Slider.Get();
  if (engine::ui::UISprite* fore = SliderSpFore.Get()) fore->SetEnabled(bar && bar->Value() > 0.0f);
}

void MissionLineItem::OnClickClaimBtn() {
  const MissionData* m = curMissionData;
  // The cooldown is tested here as well as hiding the button, so a second press that still arrives
  // does nothing.
  if (!m || !IsCompleteFlag || cooldown_ > 0.0f) return;
  MissionManager* missions = UI_Mission::Missions();
  if (!missions) return;
  // Kept in a local because the tier being paid must stay the same through the claim. The manager
  // takes tiers counted from 1, the rewards from 0: a first claim passes 1 and pays the reward at
  // index 0.
  const int s = CurMissionState;
  // The manager refuses anything but the next tier of a claimable mission, so a press made for a
  // tier that is no longer current pays nothing.
  if (!missions->CompleteMission(m, s + 1)) {
    // A refusal means the copies may be out of date, so the line is read again.
    UpdateInfo();
    return;
  }
  const int reward = m->GetRewardValue()[static_cast<std::size_t>(s)];
  PlayerPrefsManager::AddGold(reward, "mission");
  // Stage, star total and gold reach the profile file in one transaction.
  if (!engine::PlayerPrefs::Save() && engine::PlayerPrefs::IsOpen())
    engine::Log::Warn("mission claim: the profile could not be saved now; it is kept and saved again shortly");
  // Set before the refresh at the end, which then hides the claim button even when the next tier
  // is already reached.
  cooldown_ = CLAIM_COOLDOWN;
  if (UI_Mission* screen = owner.Get()) screen->OnLineClaimed(*this);
  UpdateInfo();
}
