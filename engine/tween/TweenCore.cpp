#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {
// Runs a callback held in `slot`. It is moved out while it runs, so the callback may replace or
// clear its own slot (or kill its tween) safely; it is put back afterwards unless it was replaced
// or the tween was killed.
void TweenCore::Fire(std::function<void()>& slot) {
  if (!slot) return;
  std::function<void()> fn = std::move(slot);
  slot = nullptr;
  fn();
  if (!slot && !killed_) slot = std::move(fn);
}

void TweenCore::DropCallbacks() {
  // A killed tween never calls back; letting go of the callbacks also frees whatever they hold
  // (often the handle of the tween itself).
  onStart = nullptr;
  onUpdate = nullptr;
  onComplete = nullptr;
  onRewind = nullptr;
  onKill = nullptr;
}

void TweenCore::Link(const Object* target) {
  linkTarget_ = target;
  linked_ = target != nullptr;
  linkToken_ = target ? target->Token() : std::weak_ptr<char>{};
}

double TweenCore::FullDuration() const {
  if (duration <= 0.0f) return 0.0;
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration) * std::max(loops, 1);
}

int TweenCore::LoopOf(double position) const {
  if (duration <= 0.0f) return 0;
  int loop = static_cast<int>(std::floor(position / duration));
  if (loops >= 1) loop = std::min(loop, loops - 1);
  return std::max(loop, 0);
}

double TweenCore::LocalOf(double position, int loop) const {
  const double d = duration;
  double local = std::clamp(position - loop * d, 0.0, std::max(d, 0.0));
  if (loopType == LoopType::Yoyo && (loop & 1)) local = d - local;
  return local;
}

bool TweenCore::ControlAllowed(const char* what) const {
  if (killed_) return false;
  if (parent_) {
    Log::Warn(std::string("Tween: ") + what +
              " ignored: a tween inside a sequence is driven by its sequence; control the sequence instead");
    return false;
  }
  return true;
}

bool TweenCore::MoveTo(double position, bool forward, bool play) {
  if (killed_) return false;
  if (!LinkAlive()) {
    KillSilently();
    return false;
  }
  const unsigned id = ++jumpId_;
  auto interrupted = [&] { return jumpId_ != id || killed_; };
  const double full = FullDuration();
  position = std::clamp(position, 0.0, full);
  // Times summed in a sequence round off a little; within a microsecond of the end is the end.
  if (full - position < 1e-6) position = full;

  if (!started_) {
    // Going back to a start it never left: nothing to restore, and nothing to capture yet.
    if (!forward && position <= 0.0) {
      position_ = 0.0;
      fresh_ = true;
      complete_ = false;
      return true;
    }
    if (!Startup()) {
      KillSilently();
      return false;
    }
    started_ = true;
  }
  if (play && !everStarted_) {
    everStarted_ = true;
    Fire(onStart);
    if (interrupted()) return false;
  }

  const bool yoyo = loopType == LoopType::Yoyo;
  const double d = duration;
  const int fromLoop = LoopOf(position_);
  const int toLoop = LoopOf(position);
  double prev = fresh_ ? -1.0 : LocalOf(position_, fromLoop);
  auto step = [&](double to, bool localForward, bool withCallbacks) {
    GotoLocal(prev, to, localForward, withCallbacks);
    prev = to;
    return !interrupted();
  };

  if (d > 0.0 && toLoop != fromLoop) {
    if (forward) {
      for (int loop = fromLoop; loop < toLoop; ++loop) {
        const bool odd = yoyo && (loop & 1);
        if (!step(odd ? 0.0 : d, !odd, play)) return false;
        if (!yoyo) {
          // Back to the start for the next round; what happens at time 0 happens again.
          if (!step(0.0, false, false)) return false;
          prev = -1.0;
        }
      }
    } else {
      for (int loop = fromLoop; loop > toLoop; --loop) {
        const bool odd = yoyo && (loop & 1);
        if (!step(odd ? d : 0.0, odd, play)) return false;
        if (!yoyo && !step(d, true, false)) return false;
      }
    }
  }
  const bool odd = yoyo && (toLoop & 1);
  if (!step(LocalOf(position, toLoop), forward != odd, play)) return false;

  position_ = position;
  fresh_ = position <= 0.0 && !(forward && play);
  if (play) {
    Fire(onUpdate);
    if (interrupted()) return false;
  }
  const bool nowComplete = loops >= 0 && position >= full && (full > 0.0 || forward);
  if (nowComplete && !complete_) {
    complete_ = true;
    if (play) {
      Fire(onComplete);
      if (interrupted()) return false;
    }
  } else if (!nowComplete) {
    complete_ = false;
  }
  return true;
}

void TweenCore::Update(float dt) {
  if (killed_ || !playing_) return;
  if (!backwards_ && !delayDone_) {
    delayElapsed_ += dt;
    if (delayElapsed_ < delay) return;
    dt = delayElapsed_ - delay;
    delayDone_ = true;
  }
  const double target = backwards_ ? position_ - dt : position_ + dt;
  if (!MoveTo(target, !backwards_, true)) return;
  if (!backwards_) {
    if (complete_) {
      playing_ = false;
      if (autoKill) Kill();
    }
  } else if (position_ <= 0.0) {
    playing_ = false;
    Fire(onRewind);
  }
}

void TweenCore::Play() {
  if (!ControlAllowed("Play")) return;
  playing_ = true;
}

void TweenCore::Pause() {
  if (!ControlAllowed("Pause")) return;
  playing_ = false;
}

void TweenCore::TogglePause() {
  if (!ControlAllowed("TogglePause")) return;
  playing_ = !playing_;
}

void TweenCore::PlayForward() {
  if (!ControlAllowed("PlayForward")) return;
  backwards_ = false;
  // Already at the end: nothing to play.
  playing_ = !complete_;
}

void TweenCore::PlayBackwards() {
  if (!ControlAllowed("PlayBackwards")) return;
  backwards_ = true;
  // Already at the start: nothing to play back.
  playing_ = position_ > 0.0;
}

void TweenCore::Rewind(bool includeDelay) {
  if (!ControlAllowed("Rewind")) return;
  ++jumpId_;
  if (started_ && !fresh_) MoveTo(0.0, false, false);
  position_ = 0.0;
  fresh_ = true;
  complete_ = false;
  backwards_ = false;
  playing_ = false;
  delayElapsed_ = 0.0f;
  delayDone_ = !includeDelay;
}

void TweenCore::Restart(bool includeDelay) {
  if (!ControlAllowed("Restart")) return;
  Rewind(includeDelay);
  playing_ = true;
}

void TweenCore::Complete() {
  if (!ControlAllowed("Complete")) return;
  if (loops < 0) {
    Log::Warn("Tween: Complete ignored on a tween that loops for ever");
    return;
  }
  delayDone_ = true;
  backwards_ = false;
  if (!MoveTo(FullDuration(), true, true)) return;
  playing_ = false;
  if (autoKill && complete_) Kill();
}

void TweenCore::Kill(bool complete) {
  if (!ControlAllowed("Kill")) return;
  if (complete && loops >= 0) {
    delayDone_ = true;
    backwards_ = false;
    MoveTo(FullDuration(), true, true);
    if (killed_) return;
  }
  killed_ = true;
  playing_ = false;
  ++jumpId_;
  OnKilled();
  std::function<void()> last = std::move(onKill);
  DropCallbacks();
  if (last) last();
}

void TweenCore::Goto(float seconds, bool andPlay) {
  if (!ControlAllowed("Goto")) return;
  delayDone_ = true;
  const double target = std::max(0.0, static_cast<double>(seconds));
  if (!MoveTo(target, target >= position_, false)) return;
  backwards_ = false;
  playing_ = andPlay;
}

void TweenCore::KillSilently() {
  if (killed_) return;
  killed_ = true;
  playing_ = false;
  ++jumpId_;
  OnKilled();
  DropCallbacks();
}

}  // namespace engine
