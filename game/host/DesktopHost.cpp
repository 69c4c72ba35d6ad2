#include "game/host/DesktopHost.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"

extern char** environ;

namespace {

using engine::HostArg;
using engine::HostValue;

const std::string kVideoType = "desktop";

// Typed reads of a call's arguments; a missing or mistyped one is logged by the caller.
template <class T>
const T* Arg(const std::vector<HostArg>& args, std::size_t index) {
  return index < args.size() ? std::get_if<T>(&args[index]) : nullptr;
}

void BadArguments(std::string_view method, const std::vector<HostArg>& args, const char* wanted) {
  engine::Log::Warn("desktop host: " + std::string(method) + " expects " + wanted + ", got " +
                    engine::FormatHostArgs(args) + "; ignored");
}

std::optional<double> ParseNumber(const char* text) {
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text, &end);
  if (errno != 0 || end == text || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Reads a number setting from the environment, keeping `value` when it is absent or unusable.
void NumberFromEnvironment(const char* variable, double& value, double min, double max) {
  const char* text = std::getenv(variable);
  if (!text) return;
  std::optional<double> parsed = ParseNumber(text);
  if (!parsed || *parsed < min || *parsed > max) {
    std::ostringstream message;
    message << variable << "=\"" << text << "\" is not a number from " << min << " to " << max << "; using " << value;
    engine::Log::Warn(message.str());
    return;
  }
  value = *parsed;
}

// Percent-encodes a file path for a file:// address (keeps letters, digits, "/-._~").
std::string EncodePath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool OpenWithSdl(const std::string& address) {
  if (SDL_OpenURL(address.c_str()) != 0) {
    engine::Log::Warn("desktop host: could not open " + address + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace

DesktopHostSettings DesktopHostSettings::FromEnvironment() {
  DesktopHostSettings settings;
  NumberFromEnvironment("LONGSHOT_AD_FILL", settings.fill, 0.0, 1.0);
  NumberFromEnvironment("LONGSHOT_AD_VIDEO_SECONDS", settings.videoLength, 0.5, 120.0);
  NumberFromEnvironment("LONGSHOT_AD_VIDEO_REFILL", settings.videoRefill, 0.0, 3600.0);
  if (const char* url = std::getenv("LONGSHOT_RATE_URL"); url && *url) {
    if (IsOpenableAddress(url)) {
      settings.rateUrl = url;
    } else {
      engine::Log::Warn(std::string("LONGSHOT_RATE_URL=\"") + url +
                        "\" is not an http://, https:// or file:// address; the rating page stays unset");
    }
  }
  return settings;
}

bool IsOpenableAddress(const std::string& address) {
  std::size_t schemeLength = 0;
  for (const char* scheme : {"http://", "https://", "file://"})
    if (address.rfind(scheme, 0) == 0) schemeLength = std::strlen(scheme);
  if (schemeLength == 0 || address.size() <= schemeLength || address.size() > 2048) return false;
  return std::none_of(address.begin(), address.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

DesktopHost::DesktopHost(DesktopHostSettings settings) : settings_(std::move(settings)), fillRandom_(settings_.seed) {
  settings_.fill = std::clamp(settings_.fill, 0.0, 1.0);
  videoReadyAt_ = settings_.videoFirstReady;
  interstitialReadyAt_ = 0.0;
  facts_.systemMemoryMb = SDL_GetSystemRAM();
  LoadNotification();
  engine::Log::Info("desktop host: " + facts_.model + ", " + std::to_string(facts_.systemMemoryMb) +
                    " MB memory, first video in " + std::to_string(settings_.videoFirstReady) + " s");
}

DesktopHost::~DesktopHost() {
  if (analytics_) std::fclose(analytics_);
  for (int pid : notifierChildren_) waitpid(pid, nullptr, WNOHANG);
}

std::filesystem::path DesktopHost::DataDir() const {
  return settings_.dataDir.empty() ? engine::Paths::DataDir() : settings_.dataDir;
}

void DesktopHost::Emit(const std::string& name, const std::string& value, bool hasValue) {
  engine::EventFields fields = {{"name", name}};
  if (hasValue) fields.Set("value", value);
  engine::EventStream::Emit("host", fields);
}

void DesktopHost::PostCallback(const std::string& method, const std::string& arg) {
  if (!transport_) {
    engine::Log::Warn("desktop host: not connected, " + method + " not sent");
    return;
  }
  transport_->Post(method, arg);
  Emit(method, arg, !arg.empty());
}

bool DesktopHost::DrawFill() {
  if (settings_.fill >= 1.0) return true;
  if (settings_.fill <= 0.0) return false;
  return std::uniform_real_distribution<double>(0.0, 1.0)(fillRandom_) < settings_.fill;
}

// --- Calls -------------------------------------------------------------------------------------

std::optional<HostValue> DesktopHost::Call(std::string_view method, const std::vector<HostArg>& args) {
  const HostValue done = std::monostate{};
  if (method == "internalIsVideoAdsReady") return videoReady_ && advert_.kind == AdvertKind::None;
  if (method == "internalShowVideoAds") {
    ShowVideo();
    return done;
  }
  if (method == "internalShowInterstitialAdsReady") return interstitialReady_ && advert_.kind == AdvertKind::None;
  if (method == "internalShowAdsInterstitial") {
    ShowInterstitial();
    return done;
  }
  if (method == "setCanShowBanner") {
    const bool* permit = Arg<bool>(args, 0);
    if (!permit) {
      BadArguments(method, args, "(bool)");
      return done;
    }
    const bool wasVisible = BannerVisible();
    bannerPermitted_ = *permit;
    if (wasVisible && !BannerVisible()) Emit("bannerHidden");
    return done;
  }
  if (method == "internalShowAdsBanner") {
    if (!bannerPermitted_) {
      engine::Log::Info("desktop host: banner asked for before it was permitted; not shown");
    } else if (!bannerShown_) {
      bannerShown_ = true;
      Emit("bannerShown");
    }
    return done;
  }
  if (method == "internalHideAdsBanner") {
    if (BannerVisible()) Emit("bannerHidden");
    bannerShown_ = false;
    return done;
  }
  if (method == "internalGetTimeLeft") {
    const double left = settings_.splashSeconds - elapsed_;
    return static_cast<int64_t>(std::ceil(std::max(0.0, left) * 1000.0));
  }
  if (method == "internalHideFakeLoading") {
    if (splashVisible_) Emit("splashHidden");
    splashVisible_ = false;
    return done;
  }
  if (method == "internalRating") {
    Emit("internalRating", settings_.rateUrl, true);
    if (settings_.rateUrl.empty()) {
      engine::Log::Warn("desktop host: no rating page is configured (set LONGSHOT_RATE_URL to an http(s) address)");
      ShowToast("Thank you for rating Longshot!", settings_.toastShort);
    } else {
      Open(settings_.rateUrl, "the rating page");
    }
    return done;
  }
  if (method == "analyticsLogEvent") {
    const std::string* title = Arg<std::string>(args, 0);
    if (!title) {
      BadArguments(method, args, "(string)");
      return done;
    }
    WriteAnalytics(*title, nullptr, nullptr);
    return done;
  }
  if (method == "analyticsLogEventMap") {
    const std::string* title = Arg<std::string>(args, 0);
    const std::string* name = Arg<std::string>(args, 1);
    const std::string* value = Arg<std::string>(args, 2);
    if (!title || !name || !value) {
      BadArguments(method, args, "(string, string, string)");
      return done;
    }
    WriteAnalytics(*title, name, value);
    return done;
  }
  if (method == "getModel") return facts_.model;
  if (method == "getPhoneMemory") return facts_.systemMemoryMb;
  if (method == "getAPILevel") return int32_t{facts_.apiLevel};
  if (method == "shareImage") {
    const std::string* path = Arg<std::string>(args, 0);
    const std::string* text = Arg<std::string>(args, 1);
    if (!path || !text || !Arg<int32_t>(args, 2)) {
      BadArguments(method, args, "(string, string, int)");
      return done;
    }
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(*path, error);
    if (error || !std::filesystem::is_regular_file(file, error)) {
      engine::Log::Error("desktop host: cannot share \"" + *path + "\": no such file");
      return done;
    }
    Emit("shareImage", file.string(), true);
    engine::Log::Info("desktop host: sharing " + file.string() + " (" + *text + ")");
    if (Open("file://" + EncodePath(file.string()), "the shared image"))
      ShowToast("Image ready to share: " + file.filename().string(), settings_.toastShort);
    return done;
  }
  if (method == "showToastLong" || method == "showToastShort") {
    const std::string* text = Arg<std::string>(args, 0);
    if (!text) {
      BadArguments(method, args, "(string)");
      return done;
    }
    ShowToast(*text, method == "showToastLong" ? settings_.toastLong : settings_.toastShort);
    return done;
  }
  if (method == "setNotificationStatus") {
    const bool* on = Arg<bool>(args, 0);
    if (!on) {
      BadArguments(method, args, "(bool)");
      return done;
    }
    notificationsOn_ = *on;
    SaveNotification();
    return done;
  }
  if (method == "isNotificationOn") return notificationsOn_;
  if (method == "setNotificationAlarm") {
    const bool* nextDay = Arg<bool>(args, 0);
    const int32_t* day1 = Arg<int32_t>(args, 1);
    const int32_t* randomTime = Arg<int32_t>(args, 2);
    if (!nextDay || !day1 || !randomTime) {
      BadArguments(method, args, "(bool, int, int)");
      return done;
    }
    if (!notificationsOn_) {
      engine::Log::Info("desktop host: notifications are off; alarm not set");
      return done;
    }
    const auto now = static_cast<int64_t>(engine::Clock::NowUnix());
    notificationDue_ = AlarmDueTime(now, *nextDay, *day1, *randomTime);
    SaveNotification();
    Emit("notificationSet", std::to_string(*notificationDue_), true);
    return done;
  }
  if (method == "ClearNotification") {
    if (notificationDue_) Emit("notificationCleared");
    notificationDue_.reset();
    SaveNotification();
    return done;
  }
  return std::nullopt;
}

// --- Adverts -----------------------------------------------------------------------------------

void DesktopHost::ShowVideo() {
  if (advert_.kind != AdvertKind::None) {
    engine::Log::Warn("desktop host: a rewarded video was asked for while an advert is showing; ignored");
    return;
  }
  if (!videoReady_) {
    // Nothing to show: report it as not watched, so the caller is not left waiting.
    engine::Log::Warn("desktop host: a rewarded video was asked for before one was ready");
    PostCallback("VideoAdsSkipCallBack", kVideoType);
    return;
  }
  videoReady_ = false;
  advert_ = {AdvertKind::Video, elapsed_};
  Emit("advertShown", "video", true);
}

void DesktopHost::ShowInterstitial() {
  if (advert_.kind != AdvertKind::None || !interstitialReady_) {
    engine::Log::Warn("desktop host: an interstitial was asked for while none is ready; ignored");
    return;
  }
  interstitialReady_ = false;
  interstitialReadyAt_ = elapsed_ + settings_.interstitialInterval;
  advert_ = {AdvertKind::Interstitial, elapsed_};
  Emit("advertShown", "interstitial", true);
}

void DesktopHost::EndAdvert(bool skipped) {
  const AdvertKind kind = advert_.kind;
  advert_ = {};
  if (kind == AdvertKind::Video) {
    videoReadyAt_ = elapsed_ + settings_.videoRefill;
    Emit("advertClosed", skipped ? "skipped" : "watched", true);
    PostCallback(skipped ? "VideoAdsSkipCallBack" : "VideoAdsClosedCallBack", kVideoType);
  } else if (kind == AdvertKind::Interstitial) {
    Emit("advertClosed", "closed", true);
  }
}

int DesktopHost::CountdownLeft() const {
  if (advert_.kind == AdvertKind::None) return 0;
  const double length = advert_.kind == AdvertKind::Video ? settings_.videoLength : settings_.interstitialLength;
  return std::max(0, static_cast<int>(std::ceil(length - (elapsed_ - advert_.started) - 1e-9)));
}

std::string DesktopHost::AdvertTitle() const {
  switch (advert_.kind) {
    case AdvertKind::Video: return "Rewarded video";
    case AdvertKind::Interstitial: return "Advert";
    case AdvertKind::None: break;
  }
  return "";
}

DesktopHost::Rect DesktopHost::SkipControl(float virtualWidth) const {
  return {virtualWidth - 130.0f, 20.0f, 110.0f, 56.0f};
}

bool DesktopHost::SkipControlActive() const {
  if (advert_.kind == AdvertKind::Video) return true;
  if (advert_.kind == AdvertKind::Interstitial) return elapsed_ - advert_.started >= settings_.interstitialCloseAfter;
  return false;
}

// --- Frame -------------------------------------------------------------------------------------

void DesktopHost::Tick(float unscaledDeltaTime, engine::Input& input) {
  elapsed_ += std::max(0.0f, unscaledDeltaTime);
  virtualWidth_ = input.PixelsToVirtual(input.ScreenSize()).x;
  if (!glFactsRead_ && !settings_.headless) QueryDeviceFacts();

  if (!videoReady_ && advert_.kind != AdvertKind::Video && elapsed_ >= videoReadyAt_) {
    if (DrawFill()) {
      videoReady_ = true;
      PostCallback("VideoAdsReadyCallBack");
    } else {
      videoReadyAt_ = elapsed_ + settings_.videoRefill;
    }
  }
  if (!interstitialReady_ && elapsed_ >= interstitialReadyAt_) {
    if (DrawFill())
      interstitialReady_ = true;
    else
      interstitialReadyAt_ = elapsed_ + settings_.interstitialInterval;
  }

  if (advert_.kind != AdvertKind::None) {
    // The advert covers the whole window: the game underneath sees none of the pointer.
    if (input.GetPointerDown() && SkipControlActive() &&
        SkipControl(virtualWidth_).Contains(input.PointerVirtualPosition())) {
      EndAdvert(true);
    }
    input.ConsumePointer();
    const double length = advert_.kind == AdvertKind::Video ? settings_.videoLength : settings_.interstitialLength;
    if (advert_.kind != AdvertKind::None && elapsed_ - advert_.started >= length) EndAdvert(false);
  }

  std::erase_if(toasts_, [this](const Toast& t) { return t.until <= elapsed_; });

  if (elapsed_ >= nextNotificationCheck_) {
    nextNotificationCheck_ = elapsed_ + 1.0;
    CheckNotification();
  }
  std::erase_if(notifierChildren_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void DesktopHost::ShowToast(const std::string& text, double seconds) {
  toasts_.push_back({text, elapsed_ + seconds});
  if (toasts_.size() > 3) toasts_.erase(toasts_.begin());
  Emit("toast", text, true);
}

// --- Analytics ---------------------------------------------------------------------------------

void DesktopHost::WriteAnalytics(const std::string& title, const std::string* name, const std::string* value) {
  const std::filesystem::path path = AnalyticsFile();
  if (!analytics_ || path != analyticsPath_) {
    if (analytics_) std::fclose(analytics_);
    analyticsPath_ = path;
    analytics_ = std::fopen(path.c_str(), "a");
    if (!analytics_) {
      engine::Log::Error("desktop host: cannot append to " + path.string() + ": " + std::strerror(errno));
      return;
    }
  }
  nlohmann::json line = {{"time", static_cast<int64_t>(engine::Clock::NowUnix())}, {"title", title}};
  if (name) line["name"] = *name;
  if (value) line["value"] = *value;
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (std::fwrite(text.data(), 1, text.size(), analytics_) != text.size() || std::fflush(analytics_) != 0)
    engine::Log::Error("desktop host: could not write to " + path.string());
}

// --- Notifications -----------------------------------------------------------------------------

int64_t DesktopHost::AlarmDueTime(int64_t nowUnix, bool isNextDay, int day1, int randomTime) {
  // Reminders come in the evening, at 20:00 plus 5 minutes for each step of the random number.
  const int minutes = std::clamp(randomTime, 0, 9) * 5;
  const int extraDays = std::clamp(day1, 0, 30) + (isNextDay ? 1 : 0);
  const int64_t offset = engine::Clock::LocalOffsetSeconds(nowUnix);
  const int64_t localNow = nowUnix + offset;
  const int64_t localDay = (localNow >= 0 ? localNow : localNow - 86399) / 86400 * 86400;
  int64_t localDue = localDay + extraDays * int64_t{86400} + 20 * 3600 + minutes * 60;
  while (localDue <= localNow) localDue += 86400;
  return localDue - engine::Clock::LocalOffsetSeconds(localDue - offset);
}

void DesktopHost::LoadNotification() {
  const std::filesystem::path path = NotificationFile();
  std::ifstream in(path);
  if (!in) return;
  nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
  if (data.is_discarded() || !data.is_object()) {
    engine::Log::Warn("desktop host: " + path.string() + " is not a notification record; starting afresh");
    return;
  }
  if (auto it = data.find("enabled"); it != data.end() && it->is_boolean()) notificationsOn_ = it->get<bool>();
  if (auto it = data.find("due"); it != data.end() && it->is_number_integer()) notificationDue_ = it->get<int64_t>();
}

void DesktopHost::SaveNotification() {
  const std::filesystem::path path = NotificationFile();
  nlohmann::json data = {{"enabled", notificationsOn_}, {"text", kNotificationText}};
  data["due"] = notificationDue_ ? nlohmann::json(*notificationDue_) : nlohmann::json(nullptr);
  // Written beside the old file and renamed over it, so a crash never leaves half a record.
  const std::filesystem::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << data.dump(2) << "\n";
    if (!out) {
      engine::Log::Error("desktop host: cannot write " + temporary.string());
      return;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) engine::Log::Error("desktop host: cannot replace " + path.string() + ": " + error.message());
}

void DesktopHost::CheckNotification() {
  if (!notificationDue_ || !notificationsOn_) return;
  if (engine::Clock::NowUnix() < static_cast<double>(*notificationDue_)) return;
  notificationDue_.reset();
  SaveNotification();
  Emit("notificationShown", kNotificationText, true);
  if (settings_.headless) {
    engine::Log::Info(std::string("desktop host: notification: ") + kNotificationText);
    return;
  }
  bool shown = false;
  if (settings_.notifier) {
    shown = settings_.notifier(kNotificationTitle, kNotificationText);
  } else {
    // notify-send gets its arguments as a vector: no shell ever sees the text.
    std::string app = "--app-name=Longshot", title = kNotificationTitle, body = kNotificationText;
    char* argv[] = {const_cast<char*>("notify-send"), app.data(), title.data(), body.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, "notify-send", nullptr, nullptr, argv, environ);
    if (error == 0) {
      notifierChildren_.push_back(pid);
      shown = true;
    } else {
      engine::Log::Warn(std::string("desktop host: notify-send is not available (") + std::strerror(error) +
                        "); showing the reminder over the game");
    }
  }
  if (!shown) ShowToast(kNotificationText, settings_.toastLong);
}

// --- Opening things ----------------------------------------------------------------------------

bool DesktopHost::Open(const std::string& address, const std::string& what) {
  if (!IsOpenableAddress(address)) {
    engine::Log::Error("desktop host: cannot open " + what + ": \"" + address +
                       "\" is not an http://, https:// or file:// address");
    return false;
  }
  Emit("open", address, true);
  if (settings_.headless) {
    engine::Log::Info("desktop host: headless, not opening " + address);
    return true;
  }
  return settings_.opener ? settings_.opener(address) : OpenWithSdl(address);
}

// --- Device facts ------------------------------------------------------------------------------

void DesktopHost::QueryDeviceFacts() {
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GL_GetCurrentContext()) return;
  glFactsRead_ = true;
  using GetString = const unsigned char* (*)(unsigned int);
  using GetIntegerv = void (*)(unsigned int, int*);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  auto getIntegerv = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
  if (!getString || !getIntegerv) return;
  constexpr unsigned int kRenderer = 0x1F01, kExtensions = 0x1F03;
  constexpr unsigned int kTotalMemoryNvx = 0x9048, kTextureFreeMemoryAti = 0x87FC;
  if (const unsigned char* renderer = getString(kRenderer)) facts_.renderer = reinterpret_cast<const char*>(renderer);
  const unsigned char* raw = getString(kExtensions);
  const std::string extensions = raw ? reinterpret_cast<const char*>(raw) : "";
  int values[4] = {0, 0, 0, 0};
  if (extensions.find("GL_NVX_gpu_memory_info") != std::string::npos) {
    getIntegerv(kTotalMemoryNvx, values);
    facts_.graphicsMemoryMb = values[0] / 1024;
  } else if (extensions.find("GL_ATI_meminfo") != std::string::npos) {
    getIntegerv(kTextureFreeMemoryAti, values);
    facts_.graphicsMemoryMb = values[0] / 1024;
  }
  engine::Log::Info(
      "desktop host: graphics " + facts_.renderer + ", " +
      (facts_.graphicsMemoryMb >= 0 ? std::to_string(facts_.graphicsMemoryMb) + " MB" : "memory unknown"));
}
