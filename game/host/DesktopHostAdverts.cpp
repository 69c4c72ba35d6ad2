// The desktop host's simulated adverts: rewarded videos and interstitials, when they are ready,
// showing, skipped or watched, and the pointer they take while they cover the game.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/host/DesktopHost.h"

namespace {

using engine::HostArg;
using engine::HostValue;

// Sent as the argument of the callbacks that report a video skipped or watched.
const std::string kVideoType = "desktop";

}  // namespace

std::optional<HostValue> DesktopHost::CallAdverts(std::string_view method, const std::vector<HostArg>& args) {
  // An engaged optional holding no value: it tells Call that the method was handled, where nullopt
  // would pass it on.
  const HostValue done = std::monostate{};
  // A loaded video reads as not ready while any advert is on screen, since ShowVideo would refuse
  // it then.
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
  return std::nullopt;
}

// Chances of 0 and 1 are settled without touching the generator, so only those in between advance
// the seeded sequence. With a fill of 0.25, a draw of 0.1 succeeds and one of 0.6 fails.
bool DesktopHost::DrawFill() {
  if (settings_.fill >= 1.0) return true;
  if (settings_.fill <= 0.0) return false;
  return std::uniform_real_distribution<double>(0.0, 1.0)(fillRandom_) < settings_.fill;
}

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
  // `videoReadyAt_` stays in the past until EndAdvert moves it; meanwhile TickAdverts prepares no
  // new video because one is showing.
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
  // The interval runs from the moment of showing, not of closing: shown at 100 s with an interval
  // of 60 s, the next is due at 160 s.
  interstitialReadyAt_ = elapsed_ + settings_.interstitialInterval;
  advert_ = {AdvertKind::Interstitial, elapsed_};
  Emit("advertShown", "interstitial", true);
}

void DesktopHost::EndAdvert(bool skipped) {
  const AdvertKind kind = advert_.kind;
  // Cleared before the event and the callback go out, so that whatever they set off finds no
  // advert showing; the kind is copied first for the branches below.
  advert_ = {};
  if (kind == AdvertKind::Video) {
    // The refill counts from the end of the video, skipped or watched: ended at 30 s with a refill
    // of 20 s, the next is due at 50 s.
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
  // With a length of 5 s, 1.2 s in leaves 3.8 and shows 4. The tiny subtraction keeps a rounding
  // error just above 3 from showing as 4, and the maximum covers a frame that lands past the end.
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
  // On a screen 480 units wide the control spans x 350 to 460 and y 20 to 76, leaving 20 units to
  // the top and right edges.
  return {virtualWidth - 130.0f, 20.0f, 110.0f, 56.0f};
}

bool DesktopHost::SkipControlActive() const {
  if (advert_.kind == AdvertKind::Video) return true;
  if (advert_.kind == AdvertKind::Interstitial) return elapsed_ - advert_.started >= settings_.interstitialCloseAfter;
  return false;
}

void DesktopHost::TickAdverts(engine::Input& input) {
  // Readiness is settled once per due time: a failed draw puts the next attempt a full refill
  // later instead of drawing again each frame.
  if (!videoReady_ && advert_.kind != AdvertKind::Video && elapsed_ >= videoReadyAt_) {
    if (DrawFill()) {
      videoReady_ = true;
      PostCallback("VideoAdsReadyCallBack");
    } else {
      videoReadyAt_ = elapsed_ + settings_.videoRefill;
    }
  }
  // An interstitial may become ready while another advert is showing; CallAdverts still reports it
  // as not ready until that one ends.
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
    // Consumed after the tap has been tested, and also on the frame that closes the advert, so the
    // closing tap does not reach the game.
    input.ConsumePointer();
    const double length = advert_.kind == AdvertKind::Video ? settings_.videoLength : settings_.interstitialLength;
    // The kind is checked again because the tap above may have ended the advert already. One left
    // alone ends here as not skipped, which for a video means watched.
    if (advert_.kind != AdvertKind::None && elapsed_ - advert_.started >= length) EndAdvert(false);
  }
}
