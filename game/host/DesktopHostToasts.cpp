// The desktop host's banner, launch splash and toasts.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "game/host/DesktopHost.h"
#include "game/host/DesktopHostCalls.h"

using desktop_host::Arg;
using desktop_host::BadArguments;
using engine::HostArg;
using engine::HostValue;

std::optional<HostValue> DesktopHost::CallOverlays(std::string_view method, const std::vector<HostArg>& args) {
  const HostValue done = std::monostate{};
  if (method == "setCanShowBanner") {
    const bool* permit = Arg<bool>(args, 0);
    if (!permit) {
      BadArguments(method, args, "(bool)");
      return done;
    }
    // Visibility is compared before and after the change, so bannerHidden is emitted only when
    // withdrawing permission really removes a visible banner.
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
    // Has to be asked before bannerShown_ is cleared, as the banner no longer counts as shown
    // afterwards.
    if (BannerVisible()) Emit("bannerHidden");
    bannerShown_ = false;
    return done;
  }
  if (method == "internalGetTimeLeft") {
    const double left = settings_.splashSeconds - elapsed_;
    // Milliseconds, rounded up so that 0 is reported only once the splash time is fully over: with
    // 3 seconds set and 1.2345 elapsed, 1765.5 becomes 1766. Later calls stay at 0 and do not go
    // negative.
    return static_cast<int64_t>(std::ceil(std::max(0.0, left) * 1000.0));
  }
  if (method == "internalHideFakeLoading") {
    if (splashVisible_) Emit("splashHidden");
    splashVisible_ = false;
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
  return std::nullopt;
}

void DesktopHost::ShowToast(const std::string& text, double seconds) {
  // The end is stored as a moment on the elapsed_ clock, not as a remaining duration.
  toasts_.push_back({text, elapsed_ + seconds});
  // Keeps the three newest toasts. The oldest is at the front because new ones are appended, an
  // order DrawOverlay also relies on.
  if (toasts_.size() > 3) toasts_.erase(toasts_.begin());
  Emit("toast", text, true);
}
