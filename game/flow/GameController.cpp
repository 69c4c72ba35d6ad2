/*
 * Runs the kick cycle from landing to payout, along with ball unlocks, offline earnings and focus
 * changes. ShowFlag stores the distance, the result dialog shows its gold value, and GetReward or
 * GetDoubleReward pays it and schedules a delayed method by name, which closes the dialog. The
 * flag isOffline selects between offline earnings and the kick reward along this path, so it must
 * hold its value until the delayed method has run. Screens and effects are looked up as services
 * at each use, and a missing one is skipped or replaced by a direct action.
 */
#include "game/flow/GameController.h"

#include <cmath>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Runtime.h"
#include "game/flow/BallScreen.h"
#include "game/flow/Effects.h"
#include "game/flow/GameSound.h"
#include "game/flow/Hud.h"
#include "game/flow/MenuBar.h"
#include "game/flow/ResultDialog.h"
#include "game/flow/ScreenManager.h"
#include "game/flow/Tutorial.h"
#include "game/flow/UpgradePanel.h"
#include "game/host/MyAnalytics.h"
#include "game/host/Platform.h"
#include "game/progression/DataCalManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"

// ---- Creation and the first frame ----

GameController::GameController() {
  // The methods called by name after a delay.
  RegisterMessage("DelayResetGame", [this] { DelayResetGame(); });
  // These names must match the strings given to Invoke and CancelInvoke exactly, since nothing
  // checks them at compile time.
  RegisterMessage("DelayDoubleResetGame", [this] { DelayDoubleResetGame(); });
  RegisterMessage("DelayHideSwing", [this] {
    // The flag is tested again when the delay ends, so a swing shown in the meantime is not slid
    // out.
    if (!IsShowSwing) movetween.PlayForward();
  });
}

void GameController::Awake() {
  ComponentSingleton<GameController>::Awake();
  CurMissionManager.Reset(GetComponent<MissionManager>());
  maxBallId = 2147483647;
  // The preferences are set up before the first value is read from them on the next line.
  PlayerPrefsManager::InitatePlayerPrefs();
  FreeUpgradeTime = PlayerPrefsManager::CurFreeUpgradeTime();
}

void GameController::OnDestroy() {
  ComponentSingleton<GameController>::OnDestroy();
}

void GameController::Start() {
  // 1. The swing indicator's slide: out by 10 along the parent's x, kept for reuse.
  if (SwingTra) {
    const engine::Vec3 from = SwingTra->LocalPosition();
    // Without auto-kill the finished tween can be played again in either direction, and the pause
    // keeps it at the start until HideSwingAnima's delay ends.
    movetween = engine::Tween::LocalMove(*SwingTra, from + engine::Vec3(10, 0, 0), 0.5f).SetAutoKill(false).Pause();
  }
  // 2. The events; 3. video availability; 4. the world.
  WireEvents();
  SetVideoAdsReference();
  GameReset(true);
  // 5. Offline earnings once per run; 6. the kick tutorial.
  if (!IsOffLineCheckFlag) OfflineCaluetateAndShow();
  if (Tutorial* guide = engine::Service<Tutorial>()) guide->SwingGuideShow();
  firstFrameDone_ = true;
}

void GameController::Update() {
  GameFinishTime += engine::Time::DeltaTime();
  ClickBounceUpdate();
}

// ---- The kick cycle ----

void GameController::ShowFlag(engine::Vec3 targetPos) {
  const int record = PlayerPrefsManager::MaxDistance();
  // Decided before the record is overwritten, because the HUD needs the answer further down.
  const bool isNewRecord = targetPos.z > static_cast<float>(record);
  if (isNewRecord) {
    PlayerPrefsManager::SetMaxDistance(static_cast<int>(targetPos.z));
    PlayerPrefsManager::SetMaxDistanceX(targetPos.x);
    PlayerPrefsManager::SetMaxDistanceY(targetPos.y);
  }
  SetCurReward(static_cast<int>(targetPos.z));
  if (Hud* hud = engine::Service<Hud>()) hud->ShowResult(targetPos, isNewRecord);
  if (MissionManager* missions = CurMissionManager.Get()) missions->UpdateMissionValue(GameDefine::HIT_BALL, 1);
  MyAnalytics::Level_Start();
}

// Despite its name, curReward holds the distance in whole units; GetFinalReward turns it into
// gold.
void GameController::SetCurReward(int distance) {
  curReward = distance;
  if (MissionManager* missions = CurMissionManager.Get())
    missions->UpdateMissionValue(GameDefine::FLY_DISTANCE, distance);
}

// Nothing is cached: the dialog and the payment each compute the amount, so they agree only while
// the distance and the highest ball id stay the same in between.
int GameController::GetFinalReward() {
  return Economy::GetFinalReward(curReward, CurUnlockMaxBallId());
}

void GameController::ShowResultPanel() {
  if (ResultDialog* dialog = engine::Service<ResultDialog>()) {
    dialog->SetGoldAndType(false, GetFinalReward());
    dialog->PopupShow(nullptr);
  }
}

void GameController::CountSingleCollection() {
  // Single collections wear a free-upgrade offer out after three.
  if (curAdsUpgradeIndex < 0) {
    ClickSingleResultTimes = 0;
    return;
  }
  // The first two collections during an offer only count; the third ends the offer.
  if (++ClickSingleResultTimes >= 3) AutoResetUpgradeAds();
}

void GameController::AfterPayment(const char* method) {
  Invoke(method, DELAY_HIDE_TIME);
}

// Pays first and leaves isOffline set, because DelayResetGame still has to tell the two cases
// apart.
void GameController::GetReward() {
  if (isOffline) {
    PlayerPrefsManager::AddGold(offLineReward, "offline");
    UpdateOfflineTime(Platform::GetServerTime());
    if (UpgradePanel* upgrade = engine::Service<UpgradePanel>()) upgrade->UpdateUpgradeButtonState();
    if (MissionManager* missions = CurMissionManager.Get()) missions->SaveMissionValue(GameDefine::OFFLINE_TIMES, 1);
  } else {
    PlayerPrefsManager::AddGold(GetFinalReward(), "kick");
  }
  if (Effects* fx = engine::Service<Effects>()) fx->NormalGoldFxShow();
  if (MenuBar* menu = engine::Service<MenuBar>()) menu->UpdateGoldDynamicly(1.0f);
  CountSingleCollection();
  AfterPayment("DelayResetGame");
}

void GameController::GetDoubleReward(bool isSuccess) {
  Platform* platform = Platform::Instance();
  auto announceVideo = [platform] {
    if (platform && !platform->OnVideoAdsStateChange.Empty())
      platform->OnVideoAdsStateChange.Invoke(platform->IsVideoAdsReady());
  };
  // A failed video pays nothing and leaves the dialog open; listeners only hear whether another
  // video is ready.
  if (!isSuccess) {
    announceVideo();
    return;
  }
  if (isOffline) {
    UpdateOfflineTime(Platform::GetServerTime());
    MyAnalytics::VideoAdsDoubleOffline();
    PlayerPrefsManager::AddGold(2LL * offLineReward, "double");
    if (UpgradePanel* upgrade = engine::Service<UpgradePanel>()) upgrade->UpdateUpgradeButtonState();
    if (MissionManager* missions = CurMissionManager.Get()) missions->SaveMissionValue(GameDefine::OFFLINE_TIMES, 1);
  } else {
    MyAnalytics::VideoAdsDoubleAccount();
    // The 2LL makes the product 64 bits wide: a reward of 1,500,000,000 doubles to 3,000,000,000,
    // which no longer fits an int.
    PlayerPrefsManager::AddGold(2LL * GetFinalReward(), "double");
  }
  if (ScreenManager* screens = engine::Service<ScreenManager>())
    screens->ShowPopupDisabledOtherPanel(ScreenManager::None);
  if (Effects* fx = engine::Service<Effects>()) fx->DoubleGoldFxShow();
  if (MenuBar* menu = engine::Service<MenuBar>()) menu->UpdateGoldDynamicly(1.0f);
  // This target closes the dialog like DelayResetGame, but without its interstitial ad steps.
  AfterPayment("DelayDoubleResetGame");
  announceVideo();
  AutoResetUpgradeAds();
}

void GameController::DelayResetGame() {
  if (isOffline) {
    isOffline = false;
    // After an offline collection the interstitial gives way to a coming rating prompt and to the
    // upgrade guide.
    if (Platform::IsShowInterstitialAdsReady() && !WillShowRate() && !PlayerPrefsManager::Guide_Upgrade()) {
      MyAnalytics::NormalAdsOffline();
      Platform::ShowAdsInterstitial();
    }
  } else {
    ShowAccountAds();
  }
  if (ResultDialog* dialog = engine::Service<ResultDialog>()) dialog->PopupHideThroughCollect();
  if (MissionManager* missions = CurMissionManager.Get()) missions->reset();
}

void GameController::DelayDoubleResetGame() {
  if (isOffline) isOffline = false;
  if (ResultDialog* dialog = engine::Service<ResultDialog>()) dialog->PopupHideThroughCollect();
  if (MissionManager* missions = CurMissionManager.Get()) missions->reset();
}

void GameController::ResetIfIsThisRun() {
  // An offline collection follows no kick, so there is no run to reset.
  if (isOffline) return;
  if (Hud* hud = engine::Service<Hud>())
    hud->SetAlphaBoardTween([this] { GameReset(false); });
  else
    GameReset(false);  // no fade in this scene: reset at once
}

// Rebuilds the queue on each call, so even a plain test changes it. Owned balls are skipped, and
// the first unowned one beyond the record ends the search, which relies on distances rising with
// the id. With a record of 900 and unowned balls at 500, 800 and 1200, the first two are queued.
bool GameController::CheckCanUnlock() {
  unLockBallIdQueue.clear();
  const int record = PlayerPrefsManager::MaxDistance();
  DataCalManager& calc = DataCalManager::Instance();
  for (int n = 1; n <= maxBallId && n > 0; ++n) {
    if (PlayerPrefsManager::GetHasBall(n)) continue;
    if (calc.GetUnloclDis(n) > record) break;
    unLockBallIdQueue.push_back(n);
  }
  return !unLockBallIdQueue.empty();
}

void GameController::UnlockBall() {
  // Every ball but the last is unlocked silently, the last one with its celebration. The profile
  // raises the `unlock` event when each is stored.
  if (unLockBallIdQueue.empty()) return;
  while (unLockBallIdQueue.size() > 1) {
    const int n = unLockBallIdQueue.front();
    // Removed before the call below, so the queue no longer holds this ball if the call leads back
    // to CheckCanUnlock, which clears and refills it.
    unLockBallIdQueue.pop_front();
    if (BallScreen* balls = engine::Service<BallScreen>())
      balls->UnlockBallsWithOutEffect(n);
    else
      PlayerPrefsManager::SetHasBall(n, true);
  }
  const int last = unLockBallIdQueue.front();
  unLockBallIdQueue.pop_front();
  BallScreen* balls = engine::Service<BallScreen>();
  if (balls)
    balls->UnlockBalls(last);
  else
    PlayerPrefsManager::SetHasBall(last, true);  // no ball screen: store the unlock at once
  // The ball screen opens the waiting upgrade tutorial when it closes; without one it opens now.
  if (!balls) ShowGuildUpgrad();
}

void GameController::CheckAndShowUnlock() {
  if (CheckCanUnlock()) UnlockBall();
}

int GameController::CurUnlockMaxBallId() {
  curUnlockMaxBallId = PlayerPrefsManager::GetBallMaxID();
  return curUnlockMaxBallId;
}

// Finds the first unlock distance above the record, whether or not the ball is owned. A record
// equal to a distance counts as reached: with 500 and 800, a record of 500 gives 800. At the last
// ball the search stops and that ball's distance is returned.
int GameController::UpdateUnlockDistance() {
  const int record = PlayerPrefsManager::MaxDistance();
  DataCalManager& calc = DataCalManager::Instance();
  int n = 1;
  while (calc.GetUnloclDis(n) <= record && n < maxBallId) ++n;
  unlockDis = calc.GetUnloclDis(n);
  return unlockDis;
}

void GameController::ShowGuildUpgrad() {
  // The guide waits while a ball is still due, so it does not open over an unlock; the test
  // refills the queue.
  if (!upgradeGuide.Empty() && !CheckCanUnlock()) upgradeGuide.Invoke();
}

void GameController::HideSwingAnima(float delytime) {
  IsShowSwing = false;
  // Dropping the pending call restarts the delay, so repeated calls slide the swing out once,
  // counted from the latest.
  CancelInvoke("DelayHideSwing");
  Invoke("DelayHideSwing", delytime);
}

void GameController::ShowSwingAnima() {
  IsShowSwing = true;
  CancelInvoke("DelayHideSwing");
  movetween.PlayBackwards();
}

void GameController::GetMoneyItem() {
  // Computed once, so the gold added and the amount passed to OnMoneyItemTaken are the same.
  const int amount = Economy::GetMoneyItemAmount(CurUnlockMaxBallId(), moneyTuning);
  PlayerPrefsManager::AddGold(amount, "pickup");
  if (MenuBar* menu = engine::Service<MenuBar>()) menu->UpdateGoldDelay(1.0f);
  if (GameSound* sound = engine::Service<GameSound>()) sound->PlayGetGoldEffect();
  OnMoneyItemTaken(amount);
}

void GameController::QuitGame() {
  engine::Log::Info("QuitGame");
  // The program ends its loop on the input's quit.
  engine::Runtime::Current().GetInput().Feed({engine::InputEvent::Kind::Quit, {}});
}

// ---- Economy getters ----

float GameController::GetForce() const {
  // The level is read from the preferences on each call, so an upgrade counts at once.
  return Economy::GetForce(PlayerPrefsManager::Stength_Level());
}
float GameController::GetSpeed() const {
  return Economy::GetSpeed(PlayerPrefsManager::Speed_Level());
}
float GameController::GetElastic() const {
  return Economy::GetElastic(PlayerPrefsManager::Elasticity_Level());
}
float GameController::GetOfflineRatio() const {
  return Economy::GetOfflineRatio(PlayerPrefsManager::Stength_Level(), PlayerPrefsManager::Speed_Level(),
                                  PlayerPrefsManager::Elasticity_Level());
}
float GameController::GetMoneyItemRatio() {
  return Economy::GetMoneyItemRatio(CurUnlockMaxBallId());
}
int GameController::GetLevelCountSum() const {
  return Economy::GetLevelCountSum(PlayerPrefsManager::Stength_Level(), PlayerPrefsManager::Speed_Level(),
                                   PlayerPrefsManager::Elasticity_Level());
}
int GameController::GetOfflineValue(int sec) const {
  return Economy::GetOfflineValue(GetOfflineRatio(), static_cast<float>(sec));
}

// ---- Focus and quit ----

void GameController::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) {
    Platform::ClearNotification();
    OfflineCaluetateAndShow();
  } else {
    SetNotification();
    // While WillShowOffline is set, the stored offline time is left alone; OnApplicationQuit
    // updates it regardless.
    if (!WillShowOffline) UpdateOfflineTime();
    MyAnalytics::FirstPlay();
  }
  engine::PlayerPrefs::Save();
}

void GameController::OnApplicationQuit() {
  SetNotification();
  UpdateOfflineTime();
  MyAnalytics::FirstPlay();
  // Saved last, so that the offline time set above is written out too.
  engine::PlayerPrefs::Save();
}
