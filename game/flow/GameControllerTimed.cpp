// The game controller's timed rewards and pacing: offline earnings, the free-upgrade offer,
// interstitial adverts, the rating prompt and the daily notification.
#include <algorithm>
#include <climits>

#include "engine/core/DateTime.h"
#include "engine/core/Random.h"
#include "engine/scene/Runtime.h"
#include "game/flow/GameController.h"
#include "game/flow/ResultDialog.h"
#include "game/flow/UpgradePanel.h"
#include "game/host/MyAnalytics.h"
#include "game/host/Platform.h"
#include "game/progression/PlayerPrefsManager.h"

// Pays for the time between the stored stamp and the server's clock. An absence of 119 seconds
// earns nothing and moves the stamp to now, so short absences do not add up; from 120 seconds on
// the reward is shown, or put off through WillShowOffline. A stamp of 0 counts as no earlier
// visit, so nothing is paid. While isOffline is set, a further call does nothing.
void GameController::OfflineCaluetateAndShow() {
  if (isOffline) return;
  WillShowOffline = false;
  IsOffLineCheckFlag = true;
  if (Platform::GetServerTime() <= 0 || PlayerPrefsManager::Guide_Upgrade()) return;
  const int64_t now = Platform::GetServerTime();
  const int64_t last = PlayerPrefsManager::LastOfflineTime();
  if (last != 0) {
    // A stamp from before the year 1 (a damaged profile) cannot be subtracted from: nothing is due.
    int64_t away = 0;
    if (__builtin_sub_overflow(now, last, &away)) away = 0;
    if (away >= OFFLINE_MIN_TIME) {
      if (CanShowOffLineReward()) {
        isOffline = true;
        // The cap applies before the payout: 7200 seconds away pay the same as 3600.
        const float seconds = static_cast<float>(std::min<int64_t>(away, MAX_OFFLINE_SEC));
        offLineReward = Economy::GetOfflineValue(GetOfflineRatio(), seconds);
        if (ResultDialog* dialog = engine::Service<ResultDialog>()) {
          dialog->SetGoldAndType(true, offLineReward);
          dialog->PopupShow(nullptr);
        }
      } else {
        // This path leaves the stamp alone, so a later attempt through ReShowOffline or GameReset
        // still measures from the old one unless UpdateOfflineTime has moved it meanwhile.
        WillShowOffline = true;
      }
      return;
    }
  }
  UpdateOfflineTime(now);
}

void GameController::ReShowOffline() {
  if (WillShowOffline) OfflineCaluetateAndShow();
}

bool GameController::CanShowOffLineReward() {
  if (gameState != GameState::Normal) return false;
  if (PlayerPrefsManager::Guide_Upgrade()) return false;
  if (CheckCanUnlock()) return false;
  if (const ResultDialog* dialog = engine::Service<ResultDialog>(); dialog && dialog->IsVisible()) return false;
  return true;
}

void GameController::UpdateOfflineTime(int64_t serviceTime) {
  // The stamp never moves back: a server time of 0 or less, or one earlier than the stored stamp,
  // is dropped.
  if (serviceTime > 0 && serviceTime >= PlayerPrefsManager::LastOfflineTime())
    PlayerPrefsManager::SetLastOfflineTime(serviceTime);
}

void GameController::UpdateOfflineTime() {
  if (Platform::GetServerTime() <= 0 || PlayerPrefsManager::Guide_Upgrade()) return;
  UpdateOfflineTime(Platform::GetServerTime());
}

// GameReset calls this once per reset. From a count of 11, the eleventh call reaches 0 and opens
// the offer if a video is ready. If none is, the count goes on below 0, and each later reset tries
// again. The INT_MIN test keeps the decrement from overflowing.
void GameController::RefershAdUpgradeTime() {
  if (FreeUpgradeTime > INT_MIN) --FreeUpgradeTime;
  PlayerPrefsManager::SetCurFreeUpgradeTime(FreeUpgradeTime);
  Platform* platform = Platform::Instance();
  if (FreeUpgradeTime <= 0 && platform && platform->IsVideoAdsReady()) SetAdsUpgrade();
}

void GameController::SetAdsUpgrade() {
  ResetAdUpgradeTime();
  // The index is set before the panel refreshes, so CurAdsUpgradeIndex already gives the new
  // offer; it is -1 when no video is ready.
  curAdsUpgradeIndex = GetFreeIndex();
  if (UpgradePanel* upgrade = engine::Service<UpgradePanel>()) {
    upgrade->UpdateReminderState();
    upgrade->UpdateUpgradeButtonState();
  }
}

void GameController::ResetAdUpgradeTime() {
  FreeUpgradeTime = MaxUpgradeTimes;
  PlayerPrefsManager::SetCurFreeUpgradeTime(FreeUpgradeTime);
}

int GameController::GetFreeIndex() const {
  Platform* platform = Platform::Instance();
  if (!platform || !platform->IsVideoAdsReady()) return -1;
  return Economy::GetSecondLargerValueIndex(
      {PlayerPrefsManager::Stength_Level(), PlayerPrefsManager::Speed_Level(), PlayerPrefsManager::Elasticity_Level()});
}

void GameController::OnFreeUpgradeButtonClicked() {
  ResetAdUpgradeTime();
  Platform* platform = Platform::Instance();
  if (!platform) return;
  // The handler is in place before the video starts, so a result that comes back at once still
  // reaches the panel.
  platform->OnVideoAdsFinished.Set([](bool success) {
    if (UpgradePanel* upgrade = engine::Service<UpgradePanel>()) upgrade->OnVideoAdsDone(success);
  });
  platform->ShowVideoAds();
  MyAnalytics::VideoAdsUpgradeFree();
}

void GameController::ResetWhileUpgradeAdsDone() {
  curAdsUpgradeIndex = -1;
}

void GameController::AutoResetUpgradeAds() {
  // With no offer open, a running countdown must not be restarted.
  if (curAdsUpgradeIndex < 0) return;
  ClickSingleResultTimes = 0;
  curAdsUpgradeIndex = -1;
  if (UpgradePanel* upgrade = engine::Service<UpgradePanel>()) {
    upgrade->UpdateReminderState();
    upgrade->UpdateUpgradeButtonState();
  }
  ResetAdUpgradeTime();
}

void GameController::UpdateButtonStateWhileTimeDone(bool isEnabled) {
  if (!isEnabled) {
    if (UpgradePanel* upgrade = engine::Service<UpgradePanel>()) upgrade->UpdateUpgradeAdsState(false);
    return;
  }
  // A countdown that ran out while no video was ready opens its offer here; otherwise an offer
  // already open only has its buttons refreshed.
  if (FreeUpgradeTime <= 0)
    SetAdsUpgrade();
  else if (curAdsUpgradeIndex >= 0)
    if (UpgradePanel* upgrade = engine::Service<UpgradePanel>()) upgrade->UpdateUpgradeButtonState();
}

void GameController::SetVideoAdsReference() {
  Platform* platform = Platform::Instance();
  if (!platform) return;
  if (!platform->OnVideoAdsStateChange.Empty()) platform->OnVideoAdsStateChange.Invoke(platform->IsVideoAdsReady());
  engine::Ref<GameController> self(this);
  platform->OnVideoAdsStateChange.Add([](bool enabled) {
    if (ResultDialog* dialog = engine::Service<ResultDialog>()) dialog->SetDoubleRewardButtonEnabled(enabled);
  });
  platform->OnVideoAdsStateChange.Add([self](bool enabled) {
    if (GameController* c = self.Get()) c->UpdateButtonStateWhileTimeDone(enabled);
  });
}

void GameController::ShowAccountAds() {
  ++GamePlayTimes;
  // Either limit is enough: the third call, or 30 on GameFinishTime. When one of the other
  // conditions blocks the advert, both counters keep their values, so the next call tries again.
  if ((GamePlayTimes >= SHOW_ADS_Play_times || GameFinishTime >= SHOW_ADS_TIME) &&
      Platform::IsShowInterstitialAdsReady() && !WillShowRate() && !PlayerPrefsManager::Guide_Upgrade()) {
    GameFinishTime = 0.0f;
    GamePlayTimes = 0;
    Platform::ShowAdsInterstitial();
    MyAnalytics::NormalAdsAccount();
  }
}

bool GameController::WillShowRate() const {
  // A count of 1 means the next CheckWillShowRate brings it to 0 and prompts; ShowAccountAds asks
  // this first to keep an advert away from the prompt.
  return !PlayerPrefsManager::HasRate() && PlayerPrefsManager::GetRateCount() == 1;
}

// Each call uses up one step, so it is not a plain query; WillShowRate looks without counting. A
// stored 3 becomes 2 and gives false; a stored 1 becomes 0, which restarts the count at RateCount
// and gives true unless the player has already rated.
bool GameController::CheckWillShowRate() {
  const int stored = PlayerPrefsManager::GetRateCount();
  const int count = stored > INT_MIN ? stored - 1 : stored;
  PlayerPrefsManager::SetRateCount(count);
  if (PlayerPrefsManager::HasRate() || count > 0) return false;
  PlayerPrefsManager::SetRateCount(PlayerPrefsManager::RateCount);
  return true;
}

void GameController::ChangePushState(bool isOn) {
  PlayerPrefsManager::SetIsNotificationOn(isOn);
  Platform::SetNotificationStatus(isOn);
  if (!isOn) Platform::ClearNotification();
}

void GameController::SetNotification() {
  if (!Platform::IsNotificationOn()) return;
  Platform::SetNotificationAlarm(isNotificationNextDay(), 0, engine::Random::Range(0, 10));
}

bool GameController::isNotificationNextDay() const {
  // The test is on the whole hour: 18:59 still gives false, 19:00 gives true.
  return engine::DateTime::Now().Hour() > 18;
}
