#pragma once
#include <functional>
#include <limits>
#include <memory>

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenSystem;
class SequenceCore;

// How a tween with several loops goes round: back to the start each time, or back and forth.
enum class LoopType { Restart, Yoyo };

// The timeline shared by single tweens and sequences: delay, duration, loops, easing, play state,
// direction and callbacks. Game code holds it through a TweenHandle; the tween system (or the
// sequence it belongs to) drives it.
class TweenCore {
 public:
  TweenCore() = default;
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // --- Settings -------------------------------------------------------------------------------
  float delay = 0.0f;     // seconds before the first play starts (again after Restart)
  float duration = 0.0f;  // seconds of one loop
  int loops = 1;          // -1 loops for ever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  EaseFunction customEase;  // used instead of `ease` when set
  bool autoKill = true;     // killed once complete; reusable tweens turn this off
  bool unscaled = false;    // advances on real time, so it runs while the time scale is 0
  bool snapping = false;    // vector tweens round their values to whole numbers

  std::function<void()> onStart;     // when it first starts moving (after its delay)
  std::function<void()> onUpdate;    // after every step of play
  std::function<void()> onComplete;  // when it reaches its end going forward
  std::function<void()> onRewind;    // when played backwards and it reaches its start
  std::function<void()> onKill;      // when killed (not when its target is destroyed)

  // Ties the tween's life to a scene object: once the object is destroyed the tween is killed
  // silently and never touches it again.
  void Link(const Object* target);
  const Object* LinkTarget() const { return linkTarget_; }
  bool LinkAlive() const { return !linked_ || !linkToken_.expired(); }

  // --- State ------------------------------------------------------------------------------------
  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return !killed_ && playing_; }
  bool IsComplete() const { return complete_; }
  bool IsBackwards() const { return backwards_; }
  bool IsNested() const { return parent_ != nullptr; }
  // Seconds of play reached on the timeline (delay excluded, loops included).
  double Elapsed() const { return position_; }
  // Length of all loops (infinite when it loops for ever).
  double FullDuration() const;

  // --- Control ----------------------------------------------------------------------------------
  void Play();
  void Pause();
  void TogglePause();
  void PlayForward();
  void PlayBackwards();
  // Back to the start (values restored, no callbacks) and plays from there.
  void Restart(bool includeDelay = true);
  // Back to the start and paused.
  void Rewind(bool includeDelay = true);
  // Straight to the end, as if played there at once: callbacks on the way and onComplete run.
  void Complete();
  // Kills it (optionally completing it first). A killed tween never moves again.
  void Kill(bool complete = false);
  // Jumps to a time (seconds, loops included) without callbacks; then plays or pauses.
  void Goto(float seconds, bool andPlay = false);

  // --- Driving ----------------------------------------------------------------------------------
  // One frame of a top-level tween: `dt` seconds of its own clock (scaled or unscaled).
  void Update(float dt);
  // Moves the timeline to `position`. With `play` set, callbacks crossed on the way run.
  // False when a callback on the way took over the tween (killed, restarted, moved it).
  bool MoveTo(double position, bool forward, bool play);
  // Killed without callbacks (its target is gone, or its runtime is closing).
  void KillSilently();

 protected:
  // Captures start values the first time the tween moves; false when its target is gone.
  virtual bool Startup() { return true; }
  // Shows the state at `to` seconds into one loop (0..duration), coming from `from` (-1 means
  // from before the start, so things at time 0 still happen).
  virtual void GotoLocal(double from, double to, bool forward, bool play) = 0;
  // Called when the tween is killed, so sequences can kill what they hold.
  virtual void OnKilled() {}
  // Normalised eased progress of normalised time t.
  float Eased(float t) const { return customEase ? customEase(t) : EvaluateEase(ease, t); }

  bool started_ = false;  // start values captured

 private:
  friend class TweenSystem;
  friend class SequenceCore;
  friend class TweenHandle;

  void Fire(std::function<void()>& slot);
  void DropCallbacks();
  int LoopOf(double position) const;
  double LocalOf(double position, int loop) const;
  bool ControlAllowed(const char* what) const;

  const Object* linkTarget_ = nullptr;
  std::weak_ptr<char> linkToken_;
  bool linked_ = false;

  SequenceCore* parent_ = nullptr;  // the sequence that holds it, if any
  double position_ = 0.0;
  float delayElapsed_ = 0.0f;
  bool delayDone_ = false;
  bool playing_ = true;
  bool backwards_ = false;
  bool complete_ = false;
  bool killed_ = false;
  bool fresh_ = true;         // at the start with nothing at time 0 run yet
  bool everStarted_ = false;  // onStart has run
  unsigned jumpId_ = 0;       // changes on every jump, so a step interrupted by a callback stops
};

}  // namespace engine
