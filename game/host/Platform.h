#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/HostTransport.h"
#include "engine/scene/Component.h"
#include "engine/scene/RuntimeState.h"
#include "engine/scene/RuntimeSystem.h"
#include "game/host/HostLayer.h"
#include "game/shared/GameDefine.h"

namespace engine {
class Runtime;
}

// The single place where the game talks to its host layer. Host calls go by method name with
// ordered arguments; without a host every action does nothing and every query returns its default.
// The host calls back by message to this component's object (VideoAdsReadyCallBack,
// VideoAdsClosedCallBack, VideoAdsSkipCallBack), always on the frame loop. One instance per run,
// kept across scene changes.
class Platform : public engine::Component {
 public:
  static constexpr int64_t XDAY = 86400;

  Platform();

  // --- The host ------------------------------------------------------------------------------
  // Installs the host for this run (the command line's --host) in the current runtime, which
  // owns it from then on. A host that is not Present counts as no host. Replaces (and destroys)
  // any previous one.
  static void SetHost(std::unique_ptr<HostLayer> host);
  // The host activity every call goes to; null when there is no host.
  static HostLayer* currentActivity();
  static engine::HostTransport& Transport();
  // Hooks the profile's seams: the banner when the upgrade tutorial ends, analytics for ball
  // unlocks. SetHost does it; each call replaces the previous hooks.
  static void HookProfile();
  // Wires the host into this runtime, once: adds the per-frame host system and, when the runtime
  // renders, the host's overlay on top of the interface. Call it after adding the renderer. The
  // bridge also calls it from its first Update (until then it pumps the host from Update).
  static void Attach(engine::Runtime& runtime);
  // Runs the host's timers and delivers its queued callbacks; at most once a frame.
  static void Pump();
  // Virtual units (of the 800-high screen) at the bottom that the host's banner covers now, which
  // the interface's layout should leave free; 0 without a host or banner.
  static float BannerHeight();

  // --- The instance ----------------------------------------------------------------------------
  // The single instance: the registered one, else an active Platform in the scenes, else a new
  // object named "Platform" carrying one, kept across scene changes.
  static Platform* Instance();
  static bool HasInstance();

  // --- Calls into the host ---------------------------------------------------------------------
  static void SetCanShowFeatureView(bool isCanShow);
  // Permits the banner, then shows it.
  static void ShowFeatureView();
  static void HideFeatureView();
  static bool IsShowInterstitialAdsReady();
  static void ShowAdsInterstitial();
  // A rewarded video can be shown now.
  bool IsVideoAdsReady() const;
  // Shows a rewarded video; the outcome arrives later through OnVideoAdsFinished.
  void ShowVideoAds();
  // Time left on the host's launch splash (milliseconds on the desktop); <= 0 means it may end.
  static int64_t GetTimeLeft();
  static void HideFakeLoading();
  static void Rating();
  static void AnalyticsLogEvent(std::string_view eventName);
  static void AnalyticsLogEventMap(std::string_view title, std::string_view name, std::string_view value);
  static std::string GetPhoneModel();
  static int64_t GetPhoneMemory();
  static int GetAPILevel();
  // What the device's quality level is judged from, in MB: the system memory ("getPhoneMemory")
  // and the graphics memory ("getGraphicsMemory", -1 when unknown), and the model ("getModel").
  // The host reports them (the desktop host the real machine's); without a host, or when it
  // does not tell, the system memory is the machine's own, the graphics memory unknown and the
  // model empty.
  struct DeviceFacts {
    int64_t systemMemoryMb = 0;
    int64_t graphicsMemoryMb = -1;
    std::string model;
  };
  static DeviceFacts GetDeviceFacts();
  static void ShareImage(std::string_view imagePath, std::string_view text, int extraData);
  static void ToastLong(std::string_view toastString);
  static void ToastShort(std::string_view toastString);
  static void SetNotificationStatus(bool isNotificationOn);
  static bool IsNotificationOn();
  static void SetNotificationAlarm(bool isNextDay, int day1, int randomTime);
  static void ClearNotification();

  // --- Callbacks from the host -----------------------------------------------------------------
  void VideoAdsReadyCallBack();
  void VideoAdsClosedCallBack(const std::string& adsVideoType);
  void VideoAdsSkipCallBack(const std::string& adsVideoType);

  // --- Local services --------------------------------------------------------------------------
  // The local clock as whole seconds since 0001-01-01 00:00.
  static int64_t GetServerTime();
  static void InitDailyBonus();
  static int GetBonusAlreadyGot();
  // The bonus that may be claimed now: 0 on a fresh profile, last + 1 on a later day, -1 when
  // already claimed today or when there is no clock.
  static int GetBonusCount();
  // Claims today's bonus (once a calendar day) and stores both keys.
  static void SetBonusCount();

  // Saves the screen as "<Windows file time>.png" in the data folder at the end of this frame.
  // onFinish gets the full path; it is not called when the screen could not be saved (logged).
  void TakeScreenshot(std::function<void()> onStart = {}, std::function<void(const std::string&)> onFinish = {});
  // Reads the screen back into a PNG file. By default the current runtime's renderer does it;
  // without one (headless) screenshots fail with a log line.
  using ScreenshotWriter = std::function<bool(const std::filesystem::path&)>;
  static void SetScreenshotWriter(ScreenshotWriter writer);
  // The file name a screenshot taken at this Unix time gets.
  static std::string ScreenshotFileName(double unixSeconds);

  // Forgets the per-run static state (splash flag, bonus counter, host). A new runtime starts
  // without it anyway; this is for a new run inside the same runtime.
  static void ResetState();

  // --- State -----------------------------------------------------------------------------------
  // The values of the static fields, one set per runtime (the host and its line are too).
  struct Statics {
    bool IsHaveshowFakeLoadingover = false;
    int bonusCount = 0;
    std::string bonusTime = "0";
  };
  static inline engine::RuntimeField<&Statics::IsHaveshowFakeLoadingover> IsHaveshowFakeLoadingover;
  static inline engine::RuntimeField<&Statics::bonusCount> bonusCount;
  static inline engine::RuntimeField<&Statics::bonusTime> bonusTime;

  // Frames counted while waiting for the launch splash to end.
  int timecount = 0;
  // Handler for the end of the next rewarded video: each caller replaces it (Set) just before
  // showing a video; it stays assigned afterwards.
  Void_Bool_Delegate OnVideoAdsFinished;
  // Raised with the current availability of rewarded videos.
  Void_Bool_Delegate OnVideoAdsStateChange;

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void Register();
};

// Runs the host once a frame at frame start: its timers, then its callbacks, before any
// component's logic. Platform::Attach adds it.
class HostSystem : public engine::RuntimeSystem {
 public:
  void FrameStart() override { Platform::Pump(); }
};
