/*
 * Carries calls between the game and the host of the current runtime. Outgoing calls pass through
 * Act or Ask, which do nothing or give a fallback when no present host is set. Callbacks wait in
 * the transport until Pump delivers them, at most once a frame, to the messages registered on the
 * Platform object. The host, the transport and the registered object share one BridgeState per
 * runtime, and SetHost must come before calls can reach a host. The daily bonus and the
 * screenshots work without one.
 */
#include "game/host/Platform.h"

#include <SDL.h>

#include <charconv>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/RuntimeState.h"
#include "game/host/MyAnalytics.h"
#include "game/progression/PlayerPrefsManager.h"

namespace {

// The bridge of one runtime: its host and the line to it, the bridge object, and the hooks set
// into the profile's seams.
struct BridgeState {
  std::unique_ptr<HostLayer> host;
  // Connected to the host by a plain pointer, so it must be disconnected before the host is
  // replaced or destroyed.
  engine::HostTransport transport;
  engine::Ref<Platform> instance;
  Platform::ScreenshotWriter screenshotWriter;
  // Remembers which renderer already has the overlay, so that Attach does not add it twice.
  const engine::Renderer* overlayRenderer = nullptr;
  bool attached = false;
  // The frame last pumped; -1 stands for none yet.
  int64_t lastPumpFrame = -1;
  int bannerHook = 0;

  // The host goes first: nothing it posts while it stops can reach a line that is gone.
  ~BridgeState() {
    transport.Connect(nullptr);
    host.reset();
  }
};

// The state belongs to the current runtime, so each runtime has its own host, transport and bridge
// object.
BridgeState& State() {
  return engine::RuntimeState<BridgeState>();
}

// The host, when there is one; every call below goes through here first.
engine::HostTransport* Line() {
  // A host that is set but not present, such as NullHost, is treated like no host at all.
  BridgeState& s = State();
  return s.host && s.host->Present() ? &s.transport : nullptr;
}

template <class... Args>
void Act(std::string_view method, Args&&... args) {
  if (engine::HostTransport* line = Line()) line->Call(method, std::forward<Args>(args)...);
}

template <class R, class... Args>
R Ask(std::string_view method, R fallback, Args&&... args) {
  // The fallback is also handed to the query, and it is returned directly when there is no host to
  // ask.
  if (engine::HostTransport* line = Line()) return line->Query<R>(method, fallback, std::forward<Args>(args)...);
  return fallback;
}

// A whole decimal 64-bit number, or nothing.
std::optional<int64_t> ParseLong(const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  // The number must fill the whole text: "12a" stops early, " 12" and "+12" are not accepted by
  // from_chars, and a value too large for 64 bits gives an error.
  if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

void DeliverToBridge(std::string_view method, std::string_view arg) {
  Platform* bridge = State().instance.Get();
  if (!bridge) {
    engine::Log::Warn("host callback " + std::string(method) + " dropped: no Platform object");
    return;
  }
  // The callback is found by its name among the messages the Platform constructor registers, so
  // those strings must match the names the host posts.
  bridge->gameObject().SendMessage(method, engine::MessageArg(std::string(arg)), true);
}

}  // namespace

Platform::Platform() {
  RegisterMessage("VideoAdsReadyCallBack", [this]() { VideoAdsReadyCallBack(); });
  RegisterMessage("VideoAdsClosedCallBack",
                  [this](const engine::MessageArg& arg) { VideoAdsClosedCallBack(engine::MessageText(arg)); });
  RegisterMessage("VideoAdsSkipCallBack",
                  [this](const engine::MessageArg& arg) { VideoAdsSkipCallBack(engine::MessageText(arg)); });
}

// --- The host ----------------------------------------------------------------------------------

void Platform::SetHost(std::unique_ptr<HostLayer> host) {
  BridgeState& s = State();
  // The order matters: the old host is cut off and its waiting callbacks are dropped before it is
  // destroyed, so that the transport holds no dead pointer and the game gets no late answer from a
  // host that is gone.
  s.transport.Connect(nullptr);
  s.transport.ClearPending();
  s.host = std::move(host);
  // A host that is not present is kept for its name in the log but is not connected.
  if (s.host && s.host->Present()) s.transport.Connect(s.host.get());
  s.transport.SetReceiver(DeliverToBridge);
  HookProfile();
  engine::Log::Info(std::string("host: ") + (s.host ? std::string(s.host->Name()) : "none"));
}

HostLayer* Platform::currentActivity() {
  BridgeState& s = State();
  return s.host && s.host->Present() ? s.host.get() : nullptr;
}

void Platform::HookProfile() {
  // Re-hooked on every call (replacing the previous hook), so a cleared seam is mended too.
  int& bannerHook = State().bannerHook;
  // Removing the earlier hook first keeps repeated calls from asking for the banner several times
  // when the guide ends.
  PlayerPrefsManager::onUpgradeGuideDone.Remove(bannerHook);
  // The banner comes once the upgrade tutorial is over; ball unlocks are analytics events.
  bannerHook = PlayerPrefsManager::onUpgradeGuideDone.Add([] { ShowFeatureView(); });
  MyAnalytics::HookProfile();
}

engine::HostTransport& Platform::Transport() {
  return State().transport;
}

void Platform::Attach(engine::Runtime& runtime) {
  BridgeState& s = State();
  // Attach can run again on the same runtime: the system is added only if absent, and the overlay
  // only for a renderer not seen before. In a run without a renderer the overlay is skipped.
  if (!runtime.GetSystem<HostSystem>()) runtime.AddSystem(std::make_unique<HostSystem>());
  engine::Renderer* renderer = runtime.GetSystem<engine::Renderer>();
  if (renderer && renderer != s.overlayRenderer) {
    s.overlayRenderer = renderer;
    // Above everything the game draws: an advert covers the interface too.
    renderer->AddOverlay(
        [](engine::OverlayContext& context) {
          // The host is looked up at each draw instead of being captured, so the overlay survives
          // a change of host and draws nothing while there is none.
          if (HostLayer* host = currentActivity()) host->DrawOverlay(context);
        },
        1000);
  }
}

float Platform::BannerHeight() {
  HostLayer* host = currentActivity();
  return host ? host->ReservedBottom() : 0.0f;
}

void Platform::Pump() {
  BridgeState& s = State();
  engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
  const int64_t frame = engine::Time::FrameCount();
  // Both the host system and Update may call this in one frame. The second call stops here;
  // otherwise the host's timers would advance twice.
  if (frame == s.lastPumpFrame) return;
  s.lastPumpFrame = frame;
  if (HostLayer* host = currentActivity(); host && runtime)
    host->Tick(engine::Time::UnscaledDeltaTime(), runtime->GetInput());
  // Delivery runs after Tick, and also when there is no host to tick.
  s.transport.Deliver();
}

// --- The instance ------------------------------------------------------------------------------

Platform* Platform::Instance() {
  // Three steps, cheapest first: the registered object, then one already in the scene that has not
  // registered yet, then a new one. Searching before creating avoids a duplicate beside an object
  // whose Awake has not run.
  BridgeState& s = State();
  if (Platform* registered = s.instance.Get()) return registered;
  if (Platform* found = engine::FindObjectOfType<Platform>()) {
    found->Register();
    return found;
  }
  auto* object = engine::GameObject::Create("Platform");
  Platform* created = object->AddComponent<Platform>();
  // Inside a build scope Awake comes later; the instance is registered now either way.
  if (!s.instance.Get()) created->Register();
  return created;
}

bool Platform::HasInstance() {
  return State().instance.Get() != nullptr;
}

void Platform::Register() {
  BridgeState& s = State();
  s.instance.Reset(this);
  // Only a root object can be kept across scene changes, so a Platform placed under a parent is
  // registered but goes away with its scene.
  if (!transform().Parent())
    gameObject().DontDestroyOnLoad();
  else
    engine::Log::Warn("Platform is not a root object; it will not survive a scene change");
  s.transport.SetReceiver(DeliverToBridge);
}

void Platform::Awake() {
  Platform* registered = State().instance.Get();
  // A second Platform removes its whole game object and leaves the registered one in charge.
  if (registered && registered != this) {
    engine::Destroy(&gameObject());
    return;
  }
  if (!registered) Register();
}

void Platform::Update() {
  // Wiring happens here, outside any system's hook, the first time in each runtime.
  if (!State().attached) {
    // Set before Attach so that the wiring is not started again by a later Update.
    State().attached = true;
    Attach(engine::Runtime::Current());
  }
  // Pumps the host when the host system has not (it pumps at most once a frame).
  Pump();
  if (IsHaveshowFakeLoadingover) return;
  ++timecount;
  // Both conditions must hold, so the splash stays for at least 11 updates even if its time is
  // already over. Without a host GetTimeLeft gives -1, which counts as over.
  if (GetTimeLeft() <= 0 && timecount > 10) {
    IsHaveshowFakeLoadingover = true;
    HideFakeLoading();
  }
}

void Platform::OnApplicationQuit() {
  // Only the registered object clears the entry, as in OnDestroy; a duplicate being destroyed must
  // not unregister the real one.
  if (State().instance.Get() == this) State().instance.Reset();
  engine::Destroy(&gameObject());
}

void Platform::OnDestroy() {
  if (State().instance.Get() == this) State().instance.Reset();
}

// --- Calls into the host -----------------------------------------------------------------------

void Platform::SetCanShowFeatureView(bool isCanShow) {
  Act("setCanShowBanner", isCanShow);
}

void Platform::ShowFeatureView() {
  // Permission has to come first: the desktop host ignores a request to show the banner while it
  // is not permitted.
  SetCanShowFeatureView(true);
  Act("internalShowAdsBanner");
}

void Platform::HideFeatureView() {
  Act("internalHideAdsBanner");
}

bool Platform::IsShowInterstitialAdsReady() {
  return Ask<bool>("internalShowInterstitialAdsReady", false);
}

void Platform::ShowAdsInterstitial() {
  Act("internalShowAdsInterstitial");
}

bool Platform::IsVideoAdsReady() const {
  return Ask<bool>("internalIsVideoAdsReady", false);
}

void Platform::ShowVideoAds() {
  Act("internalShowVideoAds");
}

int64_t Platform::GetTimeLeft() {
  return Ask<int64_t>("internalGetTimeLeft", -1);
}

void Platform::HideFakeLoading() {
  Act("internalHideFakeLoading");
}

void Platform::Rating() {
  Act("internalRating");
}

void Platform::AnalyticsLogEvent(std::string_view eventName) {
  Act("analyticsLogEvent", eventName);
}

void Platform::AnalyticsLogEventMap(std::string_view title, std::string_view name, std::string_view value) {
  // Every event the game logs is visible to automated runs, whether or not a host sends it on.
  engine::EventStream::Emit("analytics", {{"title", title}, {"name", name}, {"value", value}});
  Act("analyticsLogEventMap", title, name, value);
}

std::string Platform::GetPhoneModel() {
  return Ask<std::string>("getModel", "");
}

int64_t Platform::GetPhoneMemory() {
  return Ask<int64_t>("getPhoneMemory", 400);
}

Platform::DeviceFacts Platform::GetDeviceFacts() {
  DeviceFacts facts;
  facts.model = GetPhoneModel();
  // Asks the same question as GetPhoneMemory but falls back on the memory SDL reports for the
  // machine instead of the fixed 400.
  facts.systemMemoryMb = Ask<int64_t>("getPhoneMemory", int64_t{SDL_GetSystemRAM()});
  facts.graphicsMemoryMb = Ask<int64_t>("getGraphicsMemory", -1);
  return facts;
}

int Platform::GetAPILevel() {
  return Ask<int32_t>("getAPILevel", 20);
}

void Platform::ShareImage(std::string_view imagePath, std::string_view text, int extraData) {
  Act("shareImage", imagePath, text, int32_t{extraData});
}

void Platform::ToastLong(std::string_view toastString) {
  Act("showToastLong", toastString);
}

void Platform::ToastShort(std::string_view toastString) {
  Act("showToastShort", toastString);
}

void Platform::SetNotificationStatus(bool isNotificationOn) {
  Act("setNotificationStatus", isNotificationOn);
}

bool Platform::IsNotificationOn() {
  return Ask<bool>("isNotificationOn", true);
}

void Platform::SetNotificationAlarm(bool isNextDay, int day1, int randomTime) {
  Act("setNotificationAlarm", isNextDay, int32_t{day1}, int32_t{randomTime});
}

void Platform::ClearNotification() {
  Act("ClearNotification");
}

// --- Callbacks from the host -------------------------------------------------------------------

void Platform::VideoAdsReadyCallBack() {
  OnVideoAdsStateChange.Invoke(true);
}

void Platform::VideoAdsClosedCallBack(const std::string& adsVideoType) {
  // With nobody listening for the result, the callback is dropped completely and the analytics
  // event is not sent either.
  if (OnVideoAdsFinished.Empty()) return;
  // Listeners get true for a video that ended here and false for a skipped one below, so this
  // value decides between the two outcomes.
  OnVideoAdsFinished.Invoke(true);
  AnalyticsLogEventMap("VideoAds", "Finish", adsVideoType);
}

void Platform::VideoAdsSkipCallBack(const std::string& adsVideoType) {
  if (OnVideoAdsFinished.Empty()) return;
  OnVideoAdsFinished.Invoke(false);
  AnalyticsLogEventMap("VideoAds", "Skip", adsVideoType);
}

// --- Local services ----------------------------------------------------------------------------

int64_t Platform::GetServerTime() {
  // Whole seconds on the local clock of this machine, with no server asked, so day boundaries in
  // the bonus code follow local time and a changed clock changes the result.
  return engine::DateTime::FromUnixLocal(engine::Clock::NowUnix()).Ticks() / engine::DateTime::TicksPerSecond;
}

void Platform::InitDailyBonus() {
  // A count of -1 marks a profile that has not claimed a bonus; the first claim is stored as 0.
  bonusCount = engine::PlayerPrefs::GetInt("BonusCount", -1);
  bonusTime = engine::PlayerPrefs::GetString("BonusTime", "0");
}

int Platform::GetBonusAlreadyGot() {
  return bonusCount;
}

// Gives the index of the bonus that can be claimed now, or -1 for none, and changes nothing;
// SetBonusCount makes the claim under the same conditions.
int Platform::GetBonusCount() {
  const int64_t now = GetServerTime();
  if (now <= 0) return -1;
  // Stored text that is not a number is read as the present moment, which gives zero days and so
  // no new bonus unless none was claimed before.
  const int64_t last = ParseLong(bonusTime).value_or(now);
  // Dividing before subtracting counts day boundaries crossed, not time passed: from 5 * XDAY - 1
  // to 5 * XDAY is one second, yet 5 - 4 = 1 day.
  const int64_t days = now / XDAY - last / XDAY;
  engine::Log::Info("days: " + std::to_string(last) + "  " + std::to_string(now) + "  " + std::to_string(days) + "   " +
                    std::to_string(bonusCount));
  if (bonusCount == -1) return 0;
  // One step at most, however many days went by: with a count of 2, both one day and ten days
  // later give 3.
  return days > 0 ? bonusCount + 1 : -1;
}

void Platform::SetBonusCount() {
  const int64_t now = GetServerTime();
  if (now <= 0) return;
  const int64_t last = ParseLong(bonusTime).value_or(now);
  const int64_t days = now / XDAY - last / XDAY;
  engine::Log::Info("days: " + std::to_string(last) + "  " + std::to_string(now) + "  " + std::to_string(days));
  // Refuses a second claim on the same day, and also when the clock was set back, as days is then
  // zero or negative.
  if (bonusCount != -1 && days <= 0) return;
  bonusCount = bonusCount == -1 ? 0 : bonusCount + 1;
  // The claim time is stored together with the count, since the next claim is measured from it;
  // saving one without the other would break the day check after a restart.
  bonusTime = std::to_string(now);
  engine::PlayerPrefs::SetInt("BonusCount", bonusCount);
  engine::PlayerPrefs::SetString("BonusTime", bonusTime.Get());
}

void Platform::SetScreenshotWriter(ScreenshotWriter writer) {
  State().screenshotWriter = std::move(writer);
}

std::string Platform::ScreenshotFileName(double unixSeconds) {
  // Built from UTC and not local time, so names keep rising with the clock when daylight saving
  // ends and an hour repeats.
  const int64_t fileTime = engine::DateTime::FromUnixUtc(unixSeconds).Ticks() - engine::DateTime::FileTimeEpochTicks;
  return std::to_string(fileTime) + ".png";
}

void Platform::TakeScreenshot(std::function<void()> onStart, std::function<void(const std::string&)> onFinish) {
  // The callbacks are parameters and not captures: a coroutine keeps its parameters in its own
  // frame, while captures belong to the temporary lambda, which is destroyed long before the
  // coroutine resumes.
  StartCoroutine([](std::function<void()> start, std::function<void(const std::string&)> finish) -> engine::Coroutine {
    if (start) start();
    // onStart runs before this wait, so what it changes can be part of the frame that is captured.
    co_await engine::WaitForEndOfFrame();
    ToastLong("Wait a moment, we are taking a photo..");
    const std::filesystem::path path = engine::Paths::DataDir() / ScreenshotFileName(engine::Clock::NowUnix());
    ScreenshotWriter writer = State().screenshotWriter;
    // A writer that was set takes precedence over the renderer, which lets a screenshot be handled
    // even in a run without a screen.
    if (!writer) {
      engine::Renderer* renderer = engine::Runtime::Current().GetSystem<engine::Renderer>();
      if (!renderer) {
        engine::Log::Error("screenshot not taken: no screen to read (headless run) for " + path.string());
        co_return;
      }
      writer = [renderer](const std::filesystem::path& file) { return renderer->SaveScreenshot(file.string()); };
    }
    // onFinish is called only after a file was written. On both failure paths onStart has already
    // run and onFinish does not follow.
    if (!writer(path)) {
      engine::Log::Error("screenshot not taken: could not write " + path.string());
      co_return;
    }
    engine::Log::Info("screenshot saved: " + path.string());
    if (finish) finish(path.string());
  }(std::move(onStart), std::move(onFinish)));
}

// --- Tests -------------------------------------------------------------------------------------

void Platform::ResetState() {
  // Goes first, while the transport and hooks are still in place, so the old host is disconnected
  // and destroyed before the rest is cleared.
  SetHost(nullptr);
  BridgeState& s = State();
  s.instance.Reset();
  s.screenshotWriter = {};
  s.lastPumpFrame = -1;
  // Forgetting the renderer and the attached flag makes the next Update wire everything again.
  s.overlayRenderer = nullptr;
  s.attached = false;
  IsHaveshowFakeLoadingover = false;
  bonusCount = 0;
  bonusTime = "0";
}
