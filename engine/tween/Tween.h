#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class Transform;

// A handle to a tween or a sequence. Copies share the tween. Every call is safe on an empty or
// killed handle (it does nothing), so a field holding a finished tween never dangles.
// Settings and controls chain:
//   TweenHandle slide = Tween::LocalMoveX(tr, x + 10, 0.5f).SetAutoKill(false).Pause();
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  // True while it holds a tween that has not been killed.
  explicit operator bool() const { return IsActive(); }

  // --- Settings ---
  TweenHandle& SetEase(Ease ease);
  // An authored curve instead of a standard easing: normalised time in, progress out.
  TweenHandle& SetEase(EaseFunction ease);
  TweenHandle& SetDelay(float seconds);
  // Plays `loops` times (-1 for ever), restarting or going back and forth.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Kept after completion when false, so it can be restarted or played backwards.
  TweenHandle& SetAutoKill(bool autoKill);
  // True: advances on real (unscaled) time and runs while the time scale is 0.
  TweenHandle& SetUpdate(bool unscaled);
  // Kills the tween silently when `target` is destroyed. Transform tweens link to their object.
  TweenHandle& SetLink(const Object* target);
  // Vector and float tweens round their values to whole numbers.
  TweenHandle& SetSnapping(bool snapping);
  TweenHandle& OnStart(std::function<void()> callback);
  TweenHandle& OnUpdate(std::function<void()> callback);
  TweenHandle& OnComplete(std::function<void()> callback);
  // When played backwards and back at its start.
  TweenHandle& OnRewind(std::function<void()> callback);
  TweenHandle& OnKill(std::function<void()> callback);

  // --- Control ---
  TweenHandle& Play();
  TweenHandle& Pause();
  TweenHandle& TogglePause();
  TweenHandle& PlayForward();
  TweenHandle& PlayBackwards();
  // Back to its start values and plays again (after its delay unless told otherwise).
  TweenHandle& Restart(bool includeDelay = true);
  // Back to its start values, paused.
  TweenHandle& Rewind(bool includeDelay = true);
  // Straight to the end: callbacks on the way and OnComplete run.
  TweenHandle& Complete();
  // Jumps to a time in seconds (loops included) without callbacks.
  TweenHandle& Goto(float seconds, bool andPlay = false);
  // Stops it for good, optionally jumping to the end (with OnComplete) first.
  void Kill(bool complete = false);

  // --- State ---
  bool IsActive() const { return core_ && core_->IsActive(); }
  bool IsPlaying() const { return core_ && core_->IsPlaying(); }
  bool IsComplete() const { return core_ && core_->IsComplete(); }
  bool IsBackwards() const { return core_ && core_->IsBackwards(); }
  // Length in seconds (all loops when includeLoops), delay excluded.
  float Duration(bool includeLoops = true) const;
  // Seconds played so far (loops included), delay excluded.
  float Elapsed() const { return core_ ? static_cast<float>(core_->Elapsed()) : 0.0f; }
  float Delay() const { return core_ ? core_->delay : 0.0f; }

  TweenCore* Core() const { return core_.get(); }
  const std::shared_ptr<TweenCore>& Shared() const { return core_; }
  bool operator==(const TweenHandle& other) const { return core_ == other.core_; }

 protected:
  // The settings of a live tween, or null.
  TweenCore* Live() const { return core_ && core_->IsActive() ? core_.get() : nullptr; }

  std::shared_ptr<TweenCore> core_;
};

// Tweens and callbacks on one timeline, played, paused, restarted and killed as one tween.
// Build it before it first plays:
//   Sequence s = Sequence::Create();
//   s.AppendInterval(0.2f).Append(Tween::Move(cup, middle, 0.2f)).AppendCallback([] { ... });
class Sequence : public TweenHandle {
 public:
  Sequence() = default;
  // A new, playing sequence (pause it to keep it for later). Give the component whose members
  // its callbacks use as `link`: the sequence then dies with it instead of calling into it.
  static Sequence Create(const Object* link = nullptr);

  // Adds a tween at the end.
  Sequence& Append(const TweenHandle& tween);
  // Adds a tween starting with the last one appended or inserted.
  Sequence& Join(const TweenHandle& tween);
  // Adds a tween at a time in seconds.
  Sequence& Insert(float atSeconds, const TweenHandle& tween);
  Sequence& AppendInterval(float seconds);
  // Moves everything later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

 private:
  explicit Sequence(std::shared_ptr<SequenceCore> core);
  SequenceCore* Timeline() const;
};

// Makers of tweens. Every tween starts playing at once, from the value its target has when it
// first moves (after its delay), with the default easing OutQuad, on scaled time.
class Tween {
 public:
  Tween() = delete;

  // World position.
  static TweenHandle Move(Transform& transform, Vec3 target, float duration);
  static TweenHandle MoveX(Transform& transform, float x, float duration);
  static TweenHandle MoveY(Transform& transform, float y, float duration);
  static TweenHandle MoveZ(Transform& transform, float z, float duration);
  // Local position (one axis: the other two are left as they are at each step).
  static TweenHandle LocalMove(Transform& transform, Vec3 target, float duration);
  static TweenHandle LocalMoveX(Transform& transform, float x, float duration);
  static TweenHandle LocalMoveY(Transform& transform, float y, float duration);
  static TweenHandle LocalMoveZ(Transform& transform, float z, float duration);
  // Local scale.
  static TweenHandle Scale(Transform& transform, Vec3 target, float duration);
  static TweenHandle Scale(Transform& transform, float uniform, float duration);
  static TweenHandle ScaleX(Transform& transform, float x, float duration);
  static TweenHandle ScaleY(Transform& transform, float y, float duration);
  static TweenHandle ScaleZ(Transform& transform, float z, float duration);
  // World rotation to Euler angles in degrees (or a quaternion), the shorter way round.
  static TweenHandle Rotate(Transform& transform, Vec3 eulerDegrees, float duration);
  static TweenHandle Rotate(Transform& transform, const Quat& target, float duration);
  static TweenHandle LocalRotate(Transform& transform, Vec3 eulerDegrees, float duration);
  static TweenHandle LocalRotate(Transform& transform, const Quat& target, float duration);

  // Any value through a getter and a setter: float, Vec2, Vec3, Vec4 (colours) or Quat.
  //   Tween::To<float>([] { return Time::TimeScale(); }, [](float v) { Time::SetTimeScale(v); }, 3.5f, 2.0f);
  // When the getter or setter reaches into an object, SetLink(object) so the tween dies with it.
  //   Tween::To<float>([cam] { return cam->FieldOfView(); }, [cam](float v) { ... }, 60.0f, 1.0f).SetLink(cam);
  template <class T>
  static TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                        std::type_identity_t<std::function<void(T)>> setter, T target, float duration) {
    return Register(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), target, Checked(duration)));
  }
  // The same from a given start value.
  template <class T>
  static TweenHandle FromTo(std::type_identity_t<std::function<void(T)>> setter, T from, T to, float duration) {
    auto tween = std::make_shared<ValueTween<T>>(nullptr, std::move(setter), to, Checked(duration));
    tween->SetFrom(from);
    return Register(std::move(tween));
  }

  // Shakes the local position round where it is and brings it back there exactly.
  // vibrato: moves per second; randomness: 0..180 degrees of change of direction between moves;
  // fadeOut: the moves shrink to nothing by the end. Random numbers come from engine::Random.
  static TweenHandle ShakePosition(Transform& transform, float duration, float strength, int vibrato = 10,
                                   float randomness = 90.0f, bool fadeOut = true);
  static TweenHandle ShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                                   float randomness = 90.0f, bool fadeOut = true);

  // Calls `callback` once after `seconds` (scaled or unscaled time).
  static TweenHandle DelayedCall(float seconds, std::function<void()> callback, bool unscaled = false);

  // Kills the tweens linked to an object (a transform's tweens are linked to its object).
  static int Kill(const Object* target, bool complete = false);
  static int Kill(Transform& transform, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const Object* target);
  static bool IsTweening(Transform& transform);

  // Hands a new tween to the current runtime's tween system.
  static TweenHandle Register(std::shared_ptr<TweenCore> tween);

 private:
  static float Checked(float duration);
};

}  // namespace engine
