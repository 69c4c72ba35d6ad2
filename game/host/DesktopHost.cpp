// The desktop host's core: its settings, construction, the host calls handed to each feature
// (adverts: DesktopHostAdverts.cpp; banner, splash and toasts: DesktopHostToasts.cpp; analytics,
// notifications, the rating page and sharing: DesktopHostFiles.cpp; device facts:
// DesktopHostDevice.cpp) and the frame. The overlays are drawn in DesktopHostDraw.cpp.
#include "game/host/DesktopHost.h"

#include <SDL.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"

namespace {

// The whole text has to be one finite number: "0.5" gives 0.5, while an empty text, "5s", "inf"
// and "1e999" give nothing.
std::optional<double> ParseNumber(const char* text) {
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  // strtod reports overflow through errno and does not clear it on success, so an error left by an
  // earlier call would reject a good number.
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
  // Both bounds are allowed values. On a refusal `value` is left as the caller set it, which is
  // how the default survives.
  if (!parsed || *parsed < min || *parsed > max) {
    std::ostringstream message;
    message << variable << "=\"" << text << "\" is not a number from " << min << " to " << max << "; using " << value;
    engine::Log::Warn(message.str());
    return;
  }
  value = *parsed;
}

}  // namespace

DesktopHostSettings DesktopHostSettings::FromEnvironment() {
  DesktopHostSettings settings;
  NumberFromEnvironment("LONGSHOT_AD_FILL", settings.fill, 0.0, 1.0);
  NumberFromEnvironment("LONGSHOT_AD_VIDEO_SECONDS", settings.videoLength, 0.5, 120.0);
  NumberFromEnvironment("LONGSHOT_AD_VIDEO_REFILL", settings.videoRefill, 0.0, 3600.0);
  // An empty LONGSHOT_RATE_URL counts as unset and passes without a warning, whereas an empty
  // number variable is reported as unusable.
  if (const char* url = std::getenv("LONGSHOT_RATE_URL"); url && *url) {
    if (IsWebAddress(url)) {
      settings.rateUrl = url;
    } else {
      engine::Log::Warn(std::string("LONGSHOT_RATE_URL=\"") + url +
                        "\" is not an http:// or https:// address; the rating page stays unset");
    }
  }
  return settings;
}

bool IsOpenableAddress(const std::string& address) {
  std::size_t schemeLength = 0;
  for (const char* scheme : {"http://", "https://", "file://"})
    if (address.rfind(scheme, 0) == 0) schemeLength = std::strlen(scheme);
  if (schemeLength == 0 || address.size() <= schemeLength || address.size() > 2048) return false;
  // The bytes are compared as unsigned: with a signed char, the bytes of a UTF-8 letter would be
  // negative and be taken for control characters.
  return std::none_of(address.begin(), address.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool IsWebAddress(const std::string& address) {
  return IsOpenableAddress(address) && (address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0);
}

// The generator is seeded from `settings_`, not from the parameter, which has been moved from by
// then. This relies on `settings_` being declared before `fillRandom_`.
DesktopHost::DesktopHost(DesktopHostSettings settings) : settings_(std::move(settings)), fillRandom_(settings_.seed) {
  // Settings built in code do not pass the range check of FromEnvironment, so the chance is
  // bounded here as well.
  settings_.fill = std::clamp(settings_.fill, 0.0, 1.0);
  videoReadyAt_ = settings_.videoFirstReady;
  // Zero makes the first interstitial due on the first tick, while the first video waits for
  // `videoFirstReady`.
  interstitialReadyAt_ = 0.0;
  facts_.systemMemoryMb = SDL_GetSystemRAM();
  LoadNotification();
  engine::Log::Info("desktop host: " + facts_.model + ", " + std::to_string(facts_.systemMemoryMb) +
                    " MB memory, first video in " + std::to_string(settings_.videoFirstReady) + " s");
}

DesktopHost::~DesktopHost() {
  if (analytics_) std::fclose(analytics_);
  // WNOHANG collects the children that have already exited and does not hold up shutdown for one
  // still running.
  for (int pid : notifierChildren_) waitpid(pid, nullptr, WNOHANG);
}

std::filesystem::path DesktopHost::DataDir() const {
  return settings_.dataDir.empty() ? engine::Paths::DataDir() : settings_.dataDir;
}

// `hasValue` is separate from the text so that an event can carry an empty value; without it the
// field is left out.
void DesktopHost::Emit(const std::string& name, const std::string& value, bool hasValue) {
  engine::EventFields fields = {{"name", name}};
  if (hasValue) fields.Set("value", value);
  engine::EventStream::Emit("host", fields);
}

// Sends a callback to the game and then records it as a host event. Before a transport is
// connected neither happens, so the event stream shows only callbacks that were posted.
void DesktopHost::PostCallback(const std::string& method, const std::string& arg) {
  if (!transport_) {
    engine::Log::Warn("desktop host: not connected, " + method + " not sent");
    return;
  }
  transport_->Post(method, arg);
  Emit(method, arg, !arg.empty());
}

// --- Calls -------------------------------------------------------------------------------------

std::optional<engine::HostValue> DesktopHost::Call(std::string_view method, const std::vector<engine::HostArg>& args) {
  // The first feature to return a value ends the search. A call that has no result must therefore
  // still return an engaged optional, or it would be offered to the remaining features.
  if (auto result = CallAdverts(method, args)) return result;
  if (auto result = CallOverlays(method, args)) return result;
  if (auto result = CallFiles(method, args)) return result;
  return CallDevice(method, args);
}

// --- Frame -------------------------------------------------------------------------------------

void DesktopHost::Tick(float unscaledDeltaTime, engine::Input& input) {
  // The clock moves first because the adverts, toasts and reminders below are timed against it; a
  // negative step counts as zero, so it cannot run backwards.
  elapsed_ += std::max(0.0f, unscaledDeltaTime);
  // Refreshed before TickAdverts, which places the skip control by this width when it tests a tap.
  virtualWidth_ = input.PixelsToVirtual(input.ScreenSize()).x;
  if (!glFactsRead_ && !settings_.headless) QueryDeviceFacts();

  TickAdverts(input);
  std::erase_if(toasts_, [this](const Toast& t) { return t.until <= elapsed_; });
  TickNotifications();
}
