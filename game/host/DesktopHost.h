#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/host/HostLayer.h"

// Tuning of the desktop host. Times are seconds of real time.
struct DesktopHostSettings {
  double videoFirstReady = 3.0;         // the first rewarded video is ready this long after start
  double videoRefill = 20.0;            // and the next one this long after each video
  double videoLength = 5.0;             // countdown of a simulated video
  double fill = 1.0;                    // chance (0..1) that an advert is there when its time comes
  double interstitialInterval = 60.0;   // at most one interstitial this often
  double interstitialCloseAfter = 2.0;  // its close control appears after this long
  double interstitialLength = 5.0;      // an unattended interstitial closes itself after this long
  double splashSeconds = 0.3;           // the launch splash, a flash before the game's title
  double toastShort = 2.0;
  double toastLong = 3.5;
  float bannerHeight = 50.0f;  // virtual units at the bottom of the screen
  // The rating page: an http:// or https:// address; empty means none is configured.
  std::string rateUrl;
  // No window: nothing is drawn, nothing is opened on the desktop, notifications go to the log and
  // the event stream only.
  bool headless = false;
  // Where analytics.jsonl and notification.json go; empty means the game's data folder.
  std::filesystem::path dataDir;
  // Opens an address with the desktop's opener; true when it was handed over. Default: SDL_OpenURL.
  std::function<bool(const std::string& address)> opener;
  // Shows a desktop notification; true when it was shown. Default: notify-send, run without a shell.
  std::function<bool(const std::string& title, const std::string& body)> notifier;
  // Seed of the fill draws, so a run is reproducible.
  uint32_t seed = 1;

  // The defaults, overridden by LONGSHOT_AD_FILL, LONGSHOT_AD_VIDEO_SECONDS, LONGSHOT_AD_VIDEO_REFILL
  // and LONGSHOT_RATE_URL. A value that does not parse or is out of range is logged, naming the
  // variable, and the default is kept.
  static DesktopHostSettings FromEnvironment();
};

// True for an address the host may hand to the desktop's opener: http://, https:// or file://
// followed by at least one character, with no spaces or control characters.
bool IsOpenableAddress(const std::string& address);
// True for an openable web address (http:// or https://): the only kind the rating page may be.
bool IsWebAddress(const std::string& address);

// A host a desktop player can live with. Rewarded videos and interstitials are simulated adverts
// drawn over the game: a title, a countdown and a skip (or close) control in the top right corner;
// a tap on that control skips the video (or closes the interstitial), and an unattended advert
// runs to its end (a video then counts as watched). The banner is a strip at the bottom. Analytics
// events are appended to analytics.jsonl, the daily notification is kept in notification.json, the
// rating page and shared images open with the desktop's opener, toasts show over the game, and the
// device facts come from SDL and GL. Every visible thing it does is also an event of kind "host"
// (field "name"; "value" when it has one) so scripts can wait on it.
class DesktopHost : public HostLayer {
 public:
  // What is drawn over the game, in virtual coordinates (origin top left, height 800).
  struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(engine::Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  };
  enum class AdvertKind { None, Video, Interstitial };
  struct Advert {
    AdvertKind kind = AdvertKind::None;
    double started = 0.0;  // host seconds
  };
  struct Toast {
    std::string text;
    double until = 0.0;
  };
  struct DeviceFacts {
    std::string model = "Desktop";
    int64_t systemMemoryMb = 0;
    int64_t graphicsMemoryMb = -1;  // -1 when GL does not tell
    int apiLevel = 0;
    std::string renderer;  // GL_RENDERER, when a context was current
  };

  explicit DesktopHost(DesktopHostSettings settings = DesktopHostSettings::FromEnvironment());
  ~DesktopHost() override;

  std::string_view Name() const override { return "desktop"; }
  std::optional<engine::HostValue> Call(std::string_view method, const std::vector<engine::HostArg>& args) override;
  void OnConnected(engine::HostTransport* transport) override { transport_ = transport; }
  void Tick(float unscaledDeltaTime, engine::Input& input) override;
  void DrawOverlay(engine::OverlayContext& context) override;
  float ReservedBottom() const override { return BannerVisible() ? settings_.bannerHeight : 0.0f; }

  // --- What the overlays show (for drawing and tests) ------------------------------------------
  const Advert& CurrentAdvert() const { return advert_; }
  // Whole seconds left on the advert's countdown (rounded up).
  int CountdownLeft() const;
  // The advert's title: "Rewarded video" or "Advert".
  std::string AdvertTitle() const;
  // The skip (video) or close (interstitial) control, for a screen this many virtual units wide.
  Rect SkipControl(float virtualWidth) const;
  // Whether the control takes a tap now (an interstitial's close control waits a little).
  bool SkipControlActive() const;
  bool BannerVisible() const { return bannerPermitted_ && bannerShown_; }
  bool SplashVisible() const { return splashVisible_; }
  const std::vector<Toast>& Toasts() const { return toasts_; }
  const DeviceFacts& Facts() const { return facts_; }
  // Seconds since the host started.
  double Elapsed() const { return elapsed_; }

  // --- Notifications ---------------------------------------------------------------------------
  bool NotificationsOn() const { return notificationsOn_; }
  // Unix time the pending reminder is due, if one is set.
  std::optional<int64_t> NotificationDue() const { return notificationDue_; }
  // The reminder's due time for an alarm set at this Unix time.
  static int64_t AlarmDueTime(int64_t nowUnix, bool isNextDay, int day1, int randomTime);
  static constexpr const char* kNotificationTitle = "Longshot";
  static constexpr const char* kNotificationText = "Your ball is waiting! Come back and kick it further.";

  std::filesystem::path AnalyticsFile() const { return DataDir() / "analytics.jsonl"; }
  std::filesystem::path NotificationFile() const { return DataDir() / "notification.json"; }

 private:
  // Each feature answers the host calls it knows and returns nothing for the others.
  std::optional<engine::HostValue> CallAdverts(std::string_view method, const std::vector<engine::HostArg>& args);
  std::optional<engine::HostValue> CallOverlays(std::string_view method, const std::vector<engine::HostArg>& args);
  std::optional<engine::HostValue> CallFiles(std::string_view method, const std::vector<engine::HostArg>& args);
  std::optional<engine::HostValue> CallDevice(std::string_view method, const std::vector<engine::HostArg>& args);
  // The frame's work of the adverts (readiness, the pointer, the end) and of the reminders.
  void TickAdverts(engine::Input& input);
  void TickNotifications();
  std::filesystem::path DataDir() const;
  void Emit(const std::string& name, const std::string& value = {}, bool hasValue = false);
  void PostCallback(const std::string& method, const std::string& arg = {});
  bool DrawFill();
  void ShowVideo();
  void ShowInterstitial();
  void EndAdvert(bool skipped);
  void ShowToast(const std::string& text, double seconds);
  void WriteAnalytics(const std::string& title, const std::string* name, const std::string* value);
  void LoadNotification();
  void SaveNotification();
  void CheckNotification();
  bool Open(const std::string& address, const std::string& what);
  void QueryDeviceFacts();

  DesktopHostSettings settings_;
  engine::HostTransport* transport_ = nullptr;
  std::mt19937 fillRandom_;
  double elapsed_ = 0.0;
  // Rewarded videos.
  bool videoReady_ = false;
  double videoReadyAt_ = 0.0;
  // Interstitials.
  bool interstitialReady_ = false;
  double interstitialReadyAt_ = 0.0;
  Advert advert_;
  // Banner, splash, toasts.
  bool bannerPermitted_ = false;
  bool bannerShown_ = false;
  bool splashVisible_ = true;
  std::vector<Toast> toasts_;
  // Notifications.
  bool notificationsOn_ = true;
  std::optional<int64_t> notificationDue_;
  double nextNotificationCheck_ = 0.0;
  std::vector<int> notifierChildren_;
  // Device facts and the analytics file.
  DeviceFacts facts_;
  bool glFactsRead_ = false;
  std::FILE* analytics_ = nullptr;
  std::filesystem::path analyticsPath_;
  float virtualWidth_ = 480.0f;
};
