#include "apps/longshot/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"

namespace {

// The tabs of the upgrade panel, by upgrade: strength, speed, bounciness.
constexpr const char* kTabs[] = {"powerTab", "speedTab", "elasticityTab"};
// A page opened by a tab slides in for 0.22 s before its button takes taps.
constexpr double kPageSlide = 0.3;
// How long the bot looks for a screen it asked for before it gives that habit up for the cycle.
constexpr double kScreenPatience = 4.0;
// Kick taps planned closer than this to now go to the next pass of the arrow: a person does not
// react faster.
constexpr double kPlanAhead = 0.1;
constexpr int kMaxUpgradeTaps = 200;
// How long after the reset a cycle's line waits for what the reset brings (unlocks, the tutorial).
constexpr double kSettleSeconds = 1.0;

}  // namespace

Autoplay::Autoplay(Settings settings, engine::Runtime& runtime)
    : settings_(std::move(settings)), runtime_(runtime), view_(runtime), random_(settings_.seed) {}

Autoplay::~Autoplay() = default;

bool Autoplay::Open(std::string* error) {
  log_ = std::make_unique<AutoplayLog>(view_, view_.Gold());
  if (!log_->Open(settings_.table, error)) return false;
  const AutoplayPolicy& p = settings_.policy;
  engine::Log::Info("autoplay: policy " + p.name + ", tap spread " + std::to_string(p.spread) + " s, buys " +
                    AutoplayPolicy::HabitName(p.habit) + (p.watchVideos ? ", watches videos" : "") + ", table " +
                    settings_.table);
  return true;
}

void Autoplay::Tap(glm::vec2 virtualPos, const std::string& what) {
  engine::InputEvent e;
  e.kind = engine::InputEvent::Kind::PointerDown;
  e.position = runtime_.GetInput().VirtualToPixels(virtualPos);
  runtime_.GetInput().Feed(e);
  lastPointer_ = virtualPos;
  pendingRelease_ = true;
  seeing_.clear();
  engine::EventStream::Emit("autoplay", {{"tap", what}, {"x", virtualPos.x}, {"y", virtualPos.y}});
}

bool Autoplay::Click(const std::string& name) {
  const std::optional<glm::vec2> point = view_.Clickable(name);
  if (!point) return false;
  Tap(*point, name);
  return true;
}

bool Autoplay::Ready(const std::string& what) {
  if (seeing_ != what) {
    seeing_ = what;
    reactUntil_ = now_ + DrawReaction(settings_.policy, random_);
    return false;
  }
  return now_ >= reactUntil_;
}

void Autoplay::Pause(double seconds) {
  waitUntil_ = now_ + seconds;
}

void Autoplay::Fail(const std::string& what) {
  error_ = "autoplay: " + what;
  engine::Log::Error(error_);
  exitCode_ = 3;
  finished_ = true;
}

void Autoplay::BeforeFrame() {
  if (finished_ || !log_) return;
  // The bot's clock is the game's time on screen, so a windowed game at any frame rate is played
  // with the same reactions as a headless one.
  now_ = engine::Time::UnscaledTime();
  log_->SampleTimeScale(engine::Time::TimeScale());
  // The arrow is followed in every frame, whatever the bot does, so its phase counts on.
  const AutoplayView::Arrow arrow = view_.ArrowState();
  if (arrow.sweeping) {
    if (lastPhase_) {
      lastStep_ = arrow.phase < *lastPhase_ ? arrow.cycle - *lastPhase_ + arrow.phase : arrow.phase - *lastPhase_;
      unwrapped_ += lastStep_;
    }
    lastPhase_ = arrow.phase;
  } else {
    lastPhase_.reset();
    kickAt_.reset();
  }

  if (pendingRelease_) {
    // The second half of a tap: released one frame after it went down.
    pendingRelease_ = false;
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::PointerUp;
    e.position = runtime_.GetInput().VirtualToPixels(lastPointer_);
    runtime_.GetInput().Feed(e);
    return;
  }
  EndCycleIfDone();
  if (finished_) return;
  if (now_ - lastCycleAt_ > kStallSeconds) {
    Fail("no kick cycle ended in " + std::to_string(static_cast<int>(kStallSeconds)) + " s (game state " +
         GameStateName(view_.State()) + ", " + std::to_string(log_->Kicks()) + " kicks played)");
    return;
  }
  if (now_ < waitUntil_) return;
  Decide();
}

void Autoplay::EndCycleIfDone() {
  // A cycle ends when its ball has landed, its reward is paid and the game has been back to Normal
  // for a moment: the balls the new record reaches unlock just after the reset.
  if (!log_->Landed() || !log_->Reset() || view_.State() == GameState::Run) {
    resetAt_.reset();
    return;
  }
  if (!resetAt_) resetAt_ = now_;
  if (now_ - *resetAt_ < kSettleSeconds) return;
  resetAt_.reset();
  const int kicks = log_->EndCycle();
  lastCycleAt_ = now_;
  refused_.clear();
  upgradeTries_ = 0;
  missionsVisited_ = false;
  missionOpenedAt_.reset();
  dialogDone_ = false;
  if (settings_.kicks >= 0 && kicks >= settings_.kicks) finished_ = true;
}

void Autoplay::Decide() {
  const AutoplayView::Advert advert = view_.CurrentAdvert();
  if (advert.showing) {
    DecideAdvert(advert);
    return;
  }
  // The rating prompt: a player who only plays closes it (rating would open the browser).
  if (view_.Clickable("rateCloseButton")) {
    if (Ready("rate")) Click("rateCloseButton");
    return;
  }
  switch (view_.State()) {
    case GameState::Run: DecideRun(); break;
    case GameState::Guide: DecideGuide(); break;
    case GameState::Normal: DecideNormal(); break;
  }
}

void Autoplay::DecideAdvert(const AutoplayView::Advert& advert) {
  // A video the bot asked for plays to its end, which pays; a skipped video pays nothing. An
  // interstitial is closed as soon as its control takes a tap.
  if (advert.video || !advert.closable) return;
  if (Ready("advert")) Tap(advert.control, "advertClose");
}

void Autoplay::DecideRun() {
  // The result dialog: collect, or double it with a video.
  if (view_.Clickable("collectButton")) {
    if (dialogDone_ || !Ready("result")) return;
    const bool doubled = settings_.policy.watchVideos && view_.VideoReady() && Click("doubleButton");
    if (doubled || Click("collectButton")) dialogDone_ = true;
    return;
  }
  // The ball in the air: a tap just before it comes down makes it jump at that contact.
  const AutoplayView::Flight flight = view_.BallFlight();
  if (!bounceThisKick_ || !flight.canBounce || flight.bouncesLeft <= 0 || bounceTaps_ >= settings_.policy.maxBounces)
    return;
  if (!flight.secondsToGround || *flight.secondsToGround > bounceAt_) return;
  // One tap for each contact: the game keeps a tap for half a second.
  if (now_ - lastBounceAt_ < 0.6 / std::max(flight.timeScale, 0.05f)) return;
  Tap(AutoplayView::kKickPoint, "bounce");
  log_->CountBounceTap();
  lastBounceAt_ = now_;
  ++bounceTaps_;
  bounceAt_ = random_.Uniform(0.05, 0.45);
}

void Autoplay::DecideGuide() {
  // The tutorial: its upgrade step lifts the upgrade button out of its mask, its bounce step
  // waits for any tap, its kick step waits for the kick.
  if (view_.Clickable("upgradeCollider")) {
    if (Ready("guideUpgrade")) Click("upgradeCollider");
    return;
  }
  if (view_.Clickable("tapCatcher")) {
    if (Ready("guideTap")) Click("tapCatcher");
    return;
  }
  DecideKick();
}

void Autoplay::DecideNormal() {
  if (DecideMissions()) return;
  if (DecidePick(settings_.policy.takeCharacters, view_.NewCharacter(), "character", characterPick_)) return;
  if (DecidePick(settings_.policy.takeArrows, view_.NewArrow(), "arrow", arrowPick_)) return;
  if (DecideUpgrade()) return;
  if (!view_.KickPointFree()) return;
  DecideKick();
}

bool Autoplay::DecideMissions() {
  const bool open = view_.Clickable("missionBack").has_value();
  if (!open && (!settings_.policy.claimMissions || missionsVisited_)) return false;
  const std::vector<int> claimable = view_.ClaimableMissions();
  if (!open) {
    if (claimable.empty()) return false;
    if (missionOpenedAt_) {
      // Asked for the screen and it did not come: leave it for this cycle.
      if (now_ - *missionOpenedAt_ > kScreenPatience) {
        missionsVisited_ = true;
        return false;
      }
      return true;
    }
    if (!view_.Clickable("missionButton")) return false;
    if (!Ready("missionButton")) return true;
    Click("missionButton");
    missionOpenedAt_ = now_;
    Pause(0.5);
    return true;
  }
  // The screen is open: claim what can be claimed, one line after the other, then close it.
  if (!missionOpenedAt_) missionOpenedAt_ = now_;
  for (int type : claimable) {
    const std::string name = "claim" + std::to_string(type);
    if (!view_.Clickable(name)) continue;
    if (Ready(name)) {
      Click(name);
      missionOpenedAt_ = now_;
      Pause(0.5);
    }
    return true;
  }
  // Nothing to tap: a celebration may still cover the lines; close once it is over or overdue.
  const bool waiting = !claimable.empty() && now_ - *missionOpenedAt_ < kScreenPatience;
  if (waiting) return true;
  if (!Ready("missionBack")) return true;
  Click("missionBack");
  missionsVisited_ = true;
  Pause(0.5);
  return true;
}

bool Autoplay::DecidePick(bool habit, std::optional<int> fresh, const std::string& what, Pick& pick) {
  // A new character or arrow skin: open its screen, tap it, close the screen. Each one is tried
  // once, so one the screen does not take is not tried again.
  const std::string back = what + "Back";
  const bool open = view_.Clickable(back).has_value();
  if (!open) {
    if (!habit || !fresh || pick.tried.count(*fresh)) return false;
    if (pick.openedAt) {
      if (now_ - *pick.openedAt <= kScreenPatience) return true;
      pick.tried.insert(*fresh);  // the screen did not come
      pick.openedAt.reset();
      return false;
    }
    if (!view_.Clickable(what + "Button") || !Ready(what + "Button"))
      return view_.Clickable(what + "Button").has_value();
    Click(what + "Button");
    pick.openedAt = now_;
    Pause(0.6);
    return true;
  }
  if (fresh && !pick.tried.count(*fresh)) {
    const std::string cell = what + std::to_string(*fresh);
    if (!Ready(cell)) return true;
    Click(cell);
    pick.tried.insert(*fresh);
    Pause(0.5);
    return true;
  }
  if (!Ready(back)) return true;
  Click(back);
  pick.openedAt.reset();
  Pause(0.5);
  return true;
}

bool Autoplay::DecideUpgrade() {
  const AutoplayPolicy& p = settings_.policy;
  const int offered = view_.OfferedUpgrade();
  int pick = -1;
  bool video = false;
  if (p.watchVideos && offered >= 0 && view_.VideoReady() && !refused_.count(offered + 10)) {
    pick = offered;
    video = true;
  } else {
    std::array<long long, 3> prices = view_.Prices();
    if (offered >= 0) prices[offered] = -1;  // that page's button asks for a video
    for (int stat : refused_)
      if (stat < 3) prices[stat] = -1;
    pick = PickUpgrade(p, prices, view_.Gold(), upgradeTurn_);
  }
  // A bound on the taps a cycle spends on the panel, should a button keep taking taps that buy nothing.
  if (pick < 0 || upgradeTries_ >= kMaxUpgradeTaps) return false;
  if (view_.OpenUpgradePage() != pick) {
    if (!view_.Clickable(kTabs[pick])) return false;
    if (!Ready(std::string("tab") + kTabs[pick])) return true;
    Click(kTabs[pick]);
    ++upgradeTries_;
    Pause(kPageSlide);
    return true;
  }
  if (!view_.Clickable("upgradeCollider")) {
    // The page is open and its button does not take the tap: not now.
    refused_.insert(video ? pick + 10 : pick);
    return true;
  }
  if (!Ready(std::string("upgrade") + kTabs[pick])) return true;
  Click("upgradeCollider");
  ++upgradeTries_;
  if (p.habit == AutoplayPolicy::Habit::RoundRobin && !video) ++upgradeTurn_;
  // A level takes a moment to show; the purchase is checked against the gold next time round.
  Pause(0.2);
  return true;
}

void Autoplay::DecideKick() {
  const AutoplayView::Arrow arrow = view_.ArrowState();
  // No kick while the last cycle's line waits for its unlocks: the kick belongs to the next line.
  if (!arrow.sweeping || !lastPhase_ || resetAt_) return;
  if (!kickAt_) {
    if (!Ready("arrow")) return;
    // The next pass of the arrow's centre, with this tap's error, far enough ahead to aim at.
    const std::vector<double> centres = view_.ArrowCentres();
    if (centres.empty()) return;
    const double offset = DrawTapOffset(settings_.policy, random_);
    const double base = unwrapped_ - *lastPhase_;
    std::optional<double> best;
    for (int pass = 0; pass < 3 && !best; ++pass)
      for (double c : centres) {
        const double at = base + pass * arrow.cycle + c + offset;
        if (at >= unwrapped_ + kPlanAhead && (!best || at < *best)) best = at;
      }
    kickAt_ = best;
    seeing_ = "aiming";
    return;
  }
  // Tap in the frame whose shown phase is nearest the planned moment.
  if (unwrapped_ + 0.5 * lastStep_ < *kickAt_) return;
  kickAt_.reset();
  Tap(AutoplayView::kKickPoint, "kick");
  bounceThisKick_ = random_.Chance(settings_.policy.bounceChance);
  bounceTaps_ = 0;
  bounceAt_ = random_.Uniform(0.05, 0.45);
}
