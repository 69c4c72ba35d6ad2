#pragma once
#include <deque>
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/RuntimeState.h"
#include "engine/tween/Tween.h"
#include "game/progression/Economy.h"
#include "game/shared/ComponentSingleton.h"
#include "game/shared/GameDefine.h"
#include "game/shared/GameState.h"

class MissionManager;
namespace engine {
class Transform;
class Camera;
}  // namespace engine

// The hub of the game: the game state, the kick cycle from the tap to the reset, rewards, ball
// unlocking, timed rewards and advert pacing, and the in-air tap bounce.
class GameController : public ComponentSingleton<GameController> {
 public:
  GameController();

  // The values of the static fields, one set per runtime.
  struct Statics {
    GameState gameState = GameState::Normal;
    int MaxUpgradeTimes = 11;
  };
  // The current state, for the whole game.
  static inline engine::RuntimeField<&Statics::gameState> gameState;

  // Scene references, set when the scene is built. The ball, the swing and the kicker are reached
  // through the KickStage the scene provides, the screens, camera, road, effects and sound
  // through the services they provide (see the interfaces beside this class).
  engine::Transform* SwingTra = nullptr;
  engine::Ref<engine::Camera> ballCam;
  engine::Ref<MissionManager> CurMissionManager;

  // The kick's reward and the ball unlocks.
  int curReward = 500;
  int maxBallId = 2147483647;
  int unlockDis = 0;
  int curUnlockMaxBallId = 1;
  std::deque<int> unLockBallIdQueue;
  bool IsShowSwing = true;
  Void_None_Delegate upgradeGuide;
  static constexpr float DELAY_HIDE_TIME = 1.0f;
  MoneyTuning moneyTuning;  // MoneyUpgradeValue, MaxValueDivider, MinValueDivider

  // Timed rewards and pacing.
  static constexpr int OFFLINE_MIN_TIME = 120;
  static constexpr int MAX_OFFLINE_SEC = 3600;
  bool isOffline = false;
  int offLineReward = 0;
  bool IsOffLineCheckFlag = false;
  bool WillShowOffline = false;
  static inline engine::RuntimeField<&Statics::MaxUpgradeTimes> MaxUpgradeTimes;
  int FreeUpgradeTime = 0;
  int curAdsUpgradeIndex = -1;
  int ClickSingleResultTimes = 0;
  static constexpr float SHOW_ADS_TIME = 30.0f;
  static constexpr int SHOW_ADS_Play_times = 3;
  float GameFinishTime = 0.0f;
  int GamePlayTimes = 0;

  // The in-air tap bounce.
  static constexpr int MAX_BOUNCE_TIMES = 3;
  static constexpr float BOUNCE_INPUT_VALID_TIME = 0.5f;
  bool canClickBounce = false;
  bool willBounceWhileCollision = false;
  bool isBounceTimerStart = false;
  float counceTimerTime = 0.0f;
  int curBounceTimes = 0;
  int RemainBounceTimes() const { return MAX_BOUNCE_TIMES - curBounceTimes; }

  // The kick cycle.
  void ShowFlag(engine::Vec3 targetPos);
  void SetCurReward(int distance);
  int GetFinalReward();
  void ShowResultPanel();
  void GetReward();
  void GetDoubleReward(bool isSuccess);
  void DelayResetGame();
  void DelayDoubleResetGame();
  void ResetIfIsThisRun();
  void GameReset(bool isFirstIn);
  void OnResetDone();
  bool CheckCanUnlock();
  void UnlockBall();
  void CheckAndShowUnlock();
  int CurUnlockMaxBallId();
  int UpdateUnlockDistance();
  int UnlockDis() const { return unlockDis; }
  void ShowGuildUpgrad();
  void HideSwingAnima(float delytime);
  void ShowSwingAnima();
  void RegisterMenuHideEffect();
  void GetMoneyItem();
  void QuitGame();

  // Economy getters over the player's current levels.
  float GetForce() const;
  float GetSpeed() const;
  float GetElastic() const;
  float GetOfflineRatio() const;
  float GetMoneyItemRatio();
  int GetLevelCountSum() const;
  int GetOfflineValue(int sec) const;

  // Timed rewards and pacing.
  void OfflineCaluetateAndShow();
  void ReShowOffline();
  bool CanShowOffLineReward();
  void UpdateOfflineTime();
  void UpdateOfflineTime(int64_t serviceTime);
  void RefershAdUpgradeTime();
  void SetAdsUpgrade();
  void ResetAdUpgradeTime();
  int GetFreeIndex() const;
  int CurAdsUpgradeIndex() const { return curAdsUpgradeIndex; }
  void OnFreeUpgradeButtonClicked();
  void ResetWhileUpgradeAdsDone();
  void AutoResetUpgradeAds();
  void UpdateButtonStateWhileTimeDone(bool isEnabled);
  void SetVideoAdsReference();
  void ShowAccountAds();
  bool WillShowRate() const;
  bool CheckWillShowRate();
  void ChangePushState(bool isOn);
  void SetNotification();
  bool isNotificationNextDay() const;

  // The in-air tap bounce.
  void ClickBounceUpdate();
  void SetClickBounceEnabled();
  void SetClickBounceDisabled();
  void SetCollision();
  void SetBounceTimerStart();
  void BounceTimerUpdate();
  void ResetClickBounce();

 protected:
  void Init() override {}
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void WireEvents();
  // The ball's gold effect and the amount shown at the ball's place on screen.
  void OnMoneyItemTaken(int amount);
  void CountSingleCollection();
  void AfterPayment(const char* method);
  bool firstFrameDone_ = false;
  engine::TweenHandle movetween;  // the swing indicator's slide
};
