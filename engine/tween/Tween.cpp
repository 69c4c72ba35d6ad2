/*
 * Creates tweens and carries out the calls made on their handles. The transform makers wrap a
 * getter and a setter in a value tween, link it to the transform's object and register it with the
 * current runtime's tween system, which is reached again for kills and queries. Settings reach a
 * tween only while it is live, so on an empty or killed handle they do nothing. Sequence calls are
 * passed on to the timeline core, which logs what it refuses. Shakes have a tween class of their
 * own, which draws its random offsets once at startup and then only interpolates between them.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

// --- TweenHandle ------------------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (TweenCore* t = Live()) {
    t->ease = ease;
    // Drops a curve left by an earlier call, leaving only the standard easing.
    t->customEase = nullptr;
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(EaseFunction ease) {
  // `ease` keeps its value here; an empty function just clears an earlier curve.
  if (TweenCore* t = Live()) t->customEase = std::move(ease);
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (TweenCore* t = Live()) {
    // The negated test also turns NaN into 0.
    if (!(seconds >= 0.0f)) {
      Log::Warn("Tween: SetDelay given a negative delay; using 0");
      seconds = 0.0f;
    }
    if (t->IsNested()) Log::Warn("Tween: SetDelay on a tween already in a sequence does not move its place there");
    t->delay = seconds;
  }
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (TweenCore* t = Live()) {
    // The sequence worked out this tween's span from its loops when it was placed, so a new count
    // would no longer fit the time reserved for it.
    if (t->IsNested()) {
      Log::Warn("Tween: SetLoops ignored on a tween already in a sequence");
      return *this;
    }
    if (loops == 0 || loops < -1) {
      Log::Warn("Tween: SetLoops given " + std::to_string(loops) + " loops; using 1 (-1 loops for ever)");
      loops = 1;
    }
    t->loops = loops;
    t->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
  if (TweenCore* t = Live()) t->autoKill = autoKill;
  return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
  if (TweenCore* t = Live()) t->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::SetLink(const Object* target) {
  if (TweenCore* t = Live()) t->Link(target);
  return *this;
}

TweenHandle& TweenHandle::SetSnapping(bool snapping) {
  if (TweenCore* t = Live()) t->snapping = snapping;
  return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> callback) {
  // Each event holds one callback: a second call replaces the first. The same goes for the four
  // setters below.
  if (TweenCore* t = Live()) t->onStart = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
  if (TweenCore* t = Live()) t->onUpdate = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (TweenCore* t = Live()) t->onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::OnRewind(std::function<void()> callback) {
  if (TweenCore* t = Live()) t->onRewind = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::OnKill(std::function<void()> callback) {
  if (TweenCore* t = Live()) t->onKill = std::move(callback);
  return *this;
}

// The controls keep a reference while they run: a callback may drop the handle's last copy.
TweenHandle& TweenHandle::Play() {
  if (auto keep = core_) keep->Play();
  return *this;
}

TweenHandle& TweenHandle::Pause() {
  if (auto keep = core_) keep->Pause();
  return *this;
}

TweenHandle& TweenHandle::TogglePause() {
  if (auto keep = core_) keep->TogglePause();
  return *this;
}

TweenHandle& TweenHandle::PlayForward() {
  if (auto keep = core_) keep->PlayForward();
  return *this;
}

TweenHandle& TweenHandle::PlayBackwards() {
  if (auto keep = core_) keep->PlayBackwards();
  return *this;
}

TweenHandle& TweenHandle::Restart(bool includeDelay) {
  if (auto keep = core_) keep->Restart(includeDelay);
  return *this;
}

TweenHandle& TweenHandle::Rewind(bool includeDelay) {
  if (auto keep = core_) keep->Rewind(includeDelay);
  return *this;
}

TweenHandle& TweenHandle::Complete() {
  if (auto keep = core_) keep->Complete();
  return *this;
}

TweenHandle& TweenHandle::Goto(float seconds, bool andPlay) {
  if (auto keep = core_) keep->Goto(seconds, andPlay);
  return *this;
}

void TweenHandle::Kill(bool complete) {
  if (auto keep = core_) keep->Kill(complete);
}

float TweenHandle::Duration(bool includeLoops) const {
  // Reads the core without going through Live(), so a killed tween still reports its length. Three
  // loops of 2 seconds give 6 with loops and 2 without.
  if (!core_) return 0.0f;
  return includeLoops ? static_cast<float>(core_->FullDuration()) : core_->duration;
}

// --- Sequence ---------------------------------------------------------------------------------

Sequence::Sequence(std::shared_ptr<SequenceCore> core) : TweenHandle(std::move(core)) {}

Sequence Sequence::Create(const Object* link) {
  auto core = std::make_shared<SequenceCore>();
  if (link) core->Link(link);
  // Register returns a plain TweenHandle, which is dropped here; the Sequence built next shares
  // the same core. The link is set first, so the tween system receives the sequence already
  // linked.
  Tween::Register(core);
  return Sequence(std::move(core));
}

SequenceCore* Sequence::Timeline() const {
  if (!core_) {
    Log::Warn("Sequence: used before Sequence::Create()");
    return nullptr;
  }
  // The cast relies on a Sequence getting its core only through the private constructor, which
  // takes a SequenceCore. A killed sequence passes through here too, and the timeline itself then
  // refuses the change with a log line.
  return static_cast<SequenceCore*>(core_.get());
}

Sequence& Sequence::Append(const TweenHandle& tween) {
  // The result is not used: when the timeline refuses the tween it logs why, and the chain carries
  // on without it.
  if (SequenceCore* s = Timeline()) s->Append(tween.Shared());
  return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  if (SequenceCore* s = Timeline()) s->Join(tween.Shared());
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) {
  if (SequenceCore* s = Timeline()) s->Insert(atSeconds, tween.Shared());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (SequenceCore* s = Timeline()) s->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (SequenceCore* s = Timeline()) s->PrependInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (SequenceCore* s = Timeline()) s->AppendCallback(std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (SequenceCore* s = Timeline()) s->InsertCallback(atSeconds, std::move(callback));
  return *this;
}

// --- Shake ------------------------------------------------------------------------------------

namespace {

// A shake of a transform's local position: a chain of random offsets, each turned away from the
// last by up to `randomness` degrees, shrinking to nothing when it fades out, ending at zero.
class ShakeTween final : public TweenCore {
 public:
  ShakeTween(Transform& transform, float seconds, Vec3 strength, int vibrato, float randomness, bool fadeOut)
      : transform_(&transform), strength_(strength), vibrato_(vibrato), randomness_(randomness), fadeOut_(fadeOut) {
    duration = seconds;
  }

 protected:
  bool Startup() override {
    // The resting place is taken when the shake starts, and all offsets are added to it. Anything
    // else that moves the local position during the shake is overwritten at the next step.
    start_ = transform_->LocalPosition();
    // At least two moves, so that one random offset lies between the zero ones at both ends; it
    // also keeps the division below from being by zero. A vibrato of 10 over 0.5 seconds gives 5
    // moves and 6 offsets, of which the first and last stay zero.
    const int moves = std::max(2, static_cast<int>(static_cast<float>(vibrato_) * duration));
    offsets_.assign(static_cast<size_t>(moves) + 1, Vec3(0.0f));
    Vec3 direction = RandomDirection();
    for (int i = 1; i < moves; ++i) {
      // With 5 moves and fading, the four random offsets are scaled by 1, 0.75, 0.5 and 0.25.
      const float size = fadeOut_ ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(moves - 1) : 1.0f;
      // The product is taken per axis, so a strength of 0 on one axis keeps that axis still.
      offsets_[static_cast<size_t>(i)] = direction * strength_ * size;
      direction = TurnAway(direction);
    }
    return true;
  }

  // The pose depends only on the time reached and the offsets from Startup, so a jump to a time
  // gives the same position as playing up to it.
  void GotoLocal(double, double to, bool forward, bool) override {
    // Has to come before the first use of transform_, which dangles once its object is destroyed.
    if (!LinkAlive()) {
      KillSilently();
      return;
    }
    // A zero duration cannot be divided by, so it counts as finished when going forward and as not
    // begun when going back.
    const float t = duration > 0.0f ? static_cast<float>(to / duration) : (forward ? 1.0f : 0.0f);
    // Both ends write the resting place itself, with no interpolation or snapping, so no rounding
    // error is left behind.
    if (t <= 0.0f || t >= 1.0f) {
      transform_->SetLocalPosition(start_);
      return;
    }
    // Clamped because Back and Elastic leave 0..1, which would index outside the offsets. With 6
    // offsets, eased progress 0.5 gives 2.5: halfway between offsets 2 and 3.
    const float along = std::clamp(Eased(t), 0.0f, 1.0f) * static_cast<float>(offsets_.size() - 1);
    // Progress of exactly 1 would select the last offset, which has no next one. Stopping one
    // earlier keeps i + 1 in range and lets f reach 1 instead.
    const size_t i = std::min(static_cast<size_t>(along), offsets_.size() - 2);
    const float f = along - static_cast<float>(i);
    Vec3 p = start_ + offsets_[i] + (offsets_[i + 1] - offsets_[i]) * f;
    // Rounds the final position rather than the offset, so a resting place that is not whole is
    // rounded too while shaking.
    if (snapping) p = glm::round(p);
    transform_->SetLocalPosition(p);
  }

 private:
  static Vec3 RandomDirection() {
    // A uniform height z with a uniform angle round the z axis spreads directions evenly over the
    // sphere. The radius follows from unit length: z = 0.6 gives r = 0.8.
    const float z = Random::Range(-1.0f, 1.0f);
    const float angle = Random::Range(0.0f, 360.0f) * math::Deg2Rad;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vec3(r * std::cos(angle), r * std::sin(angle), z);
  }

  // The opposite of `direction`, turned by up to `randomness` degrees about a random axis.
  Vec3 TurnAway(Vec3 direction) const {
    const Vec3 back = -direction;
    const float turn = Random::Range(0.0f, std::clamp(randomness_, 0.0f, 180.0f));
    // Without a turn the shake swings straight back and forth along one line.
    if (turn <= 0.0f) return back;
    // The cross product is perpendicular to `back`, so the rotation changes its direction by the
    // whole angle. It vanishes when the random direction is nearly parallel to `back`; the y axis
    // is tried next, and if `back` lies along y as well, x is certain to be perpendicular.
    Vec3 axis = glm::cross(back, RandomDirection());
    if (glm::length(axis) < 1e-4f) axis = glm::cross(back, Vec3(0.0f, 1.0f, 0.0f));
    if (glm::length(axis) < 1e-4f) axis = Vec3(1.0f, 0.0f, 0.0f);
    // Each direction is made from the one before, so normalising here stops rounding errors from
    // growing along the chain.
    return glm::normalize(math::AngleAxis(turn, axis) * back);
  }

  // Not owned. The tween must be linked to the transform's object, since GotoLocal relies on that
  // link to know whether the pointer may still be used.
  Transform* transform_;
  Vec3 strength_;
  int vibrato_;
  float randomness_;
  bool fadeOut_;
  Vec3 start_{0.0f};
  std::vector<Vec3> offsets_;
};

// Tween of one property of a transform, linked to its object.
template <class T, class Get, class Set>
TweenHandle TransformTween(Transform& transform, T target, float duration, Get get, Set set) {
  Transform* t = &transform;
  // The lambdas keep the bare pointer t, so the link set below is what ends the tween when the
  // object goes. T comes from the target: Vec3, float or Quat.
  auto tween =
      std::make_shared<ValueTween<T>>([t, get] { return get(*t); }, [t, set](T v) { set(*t, v); }, target, duration);
  tween->Link(&transform.gameObject());
  return Tween::Register(std::move(tween));
}

}  // namespace

// --- Tween ------------------------------------------------------------------------------------

float Tween::Checked(float duration) {
  // Written as a negated test so that NaN is replaced as well; a duration of 0 is allowed.
  if (!(duration >= 0.0f)) {
    Log::Warn("Tween: negative or invalid duration; using 0");
    return 0.0f;
  }
  return duration;
}

TweenHandle Tween::Register(std::shared_ptr<TweenCore> tween) {
  // Must come before the return, where the move empties `tween`.
  TweenSystem::Of(Runtime::Current()).Add(tween);
  return TweenHandle(std::move(tween));
}

TweenHandle Tween::Move(Transform& transform, Vec3 target, float duration) {
  return TransformTween(
      transform, target, Checked(duration), [](Transform& t) { return t.Position(); },
      [](Transform& t, Vec3 v) { t.SetPosition(v); });
}

namespace {
// Axis 0, 1 or 2 selects x, y or z. The setter reads the whole position again at each step and
// replaces one component, so a MoveX and a MoveY can run on the same transform together. The
// duration must already have been checked.
template <int Axis>
TweenHandle MoveAxis(Transform& transform, float value, float duration) {
  return TransformTween(
      transform, value, duration, [](Transform& t) { return t.Position()[Axis]; },
      [](Transform& t, float v) {
        Vec3 p = t.Position();
        p[Axis] = v;
        t.SetPosition(p);
      });
}
// Works like MoveAxis but in the parent's space, so the target stays put relative to a moving
// parent.
template <int Axis>
TweenHandle LocalMoveAxis(Transform& transform, float value, float duration) {
  return TransformTween(
      transform, value, duration, [](Transform& t) { return t.LocalPosition()[Axis]; },
      [](Transform& t, float v) {
        Vec3 p = t.LocalPosition();
        p[Axis] = v;
        t.SetLocalPosition(p);
      });
}
template <int Axis>
TweenHandle ScaleAxis(Transform& transform, float value, float duration) {
  return TransformTween(
      transform, value, duration, [](Transform& t) { return t.LocalScale()[Axis]; },
      [](Transform& t, float v) {
        Vec3 s = t.LocalScale();
        s[Axis] = v;
        t.SetLocalScale(s);
      });
}
}  // namespace

TweenHandle Tween::MoveX(Transform& transform, float x, float duration) {
  return MoveAxis<0>(transform, x, Checked(duration));
}
TweenHandle Tween::MoveY(Transform& transform, float y, float duration) {
  return MoveAxis<1>(transform, y, Checked(duration));
}
TweenHandle Tween::MoveZ(Transform& transform, float z, float duration) {
  return MoveAxis<2>(transform, z, Checked(duration));
}

TweenHandle Tween::LocalMove(Transform& transform, Vec3 target, float duration) {
  return TransformTween(
      transform, target, Checked(duration), [](Transform& t) { return t.LocalPosition(); },
      [](Transform& t, Vec3 v) { t.SetLocalPosition(v); });
}
TweenHandle Tween::LocalMoveX(Transform& transform, float x, float duration) {
  return LocalMoveAxis<0>(transform, x, Checked(duration));
}
TweenHandle Tween::LocalMoveY(Transform& transform, float y, float duration) {
  return LocalMoveAxis<1>(transform, y, Checked(duration));
}
TweenHandle Tween::LocalMoveZ(Transform& transform, float z, float duration) {
  return LocalMoveAxis<2>(transform, z, Checked(duration));
}

TweenHandle Tween::Scale(Transform& transform, Vec3 target, float duration) {
  return TransformTween(
      transform, target, Checked(duration), [](Transform& t) { return t.LocalScale(); },
      [](Transform& t, Vec3 v) { t.SetLocalScale(v); });
}
TweenHandle Tween::Scale(Transform& transform, float uniform, float duration) {
  // The duration is checked in the Vec3 overload.
  return Scale(transform, Vec3(uniform), duration);
}
TweenHandle Tween::ScaleX(Transform& transform, float x, float duration) {
  return ScaleAxis<0>(transform, x, Checked(duration));
}
TweenHandle Tween::ScaleY(Transform& transform, float y, float duration) {
  return ScaleAxis<1>(transform, y, Checked(duration));
}
TweenHandle Tween::ScaleZ(Transform& transform, float z, float duration) {
  return ScaleAxis<2>(transform, z, Checked(duration));
}

TweenHandle Tween::Rotate(Transform& transform, Vec3 eulerDegrees, float duration) {
  // The angles become a quaternion, which cannot hold whole turns: 270 degrees about one axis is
  // reached as a turn of -90, and 360 is no turn at all.
  return Rotate(transform, math::Euler(eulerDegrees), duration);
}
TweenHandle Tween::Rotate(Transform& transform, const Quat& target, float duration) {
  // Interpolating rotations needs unit quaternions, and the caller's may have another length.
  return TransformTween(
      transform, glm::normalize(target), Checked(duration), [](Transform& t) { return t.Rotation(); },
      [](Transform& t, Quat q) { t.SetRotation(q); });
}
TweenHandle Tween::LocalRotate(Transform& transform, Vec3 eulerDegrees, float duration) {
  return LocalRotate(transform, math::Euler(eulerDegrees), duration);
}
TweenHandle Tween::LocalRotate(Transform& transform, const Quat& target, float duration) {
  return TransformTween(
      transform, glm::normalize(target), Checked(duration), [](Transform& t) { return t.LocalRotation(); },
      [](Transform& t, Quat q) { t.SetLocalRotation(q); });
}

TweenHandle Tween::ShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                                 bool fadeOut) {
  return ShakePosition(transform, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

TweenHandle Tween::ShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato, float randomness,
                                 bool fadeOut) {
  if (vibrato < 1) {
    Log::Warn("Tween: ShakePosition given a vibrato below 1; using 1");
    vibrato = 1;
  }
  if (!(randomness >= 0.0f && randomness <= 180.0f)) {
    Log::Warn("Tween: ShakePosition randomness must be 0..180 degrees; clamped");
    // std::clamp would hand NaN straight back, so it is replaced separately.
    randomness = std::isnan(randomness) ? 0.0f : std::clamp(randomness, 0.0f, 180.0f);
  }
  auto tween = std::make_shared<ShakeTween>(transform, Checked(duration), strength, vibrato, randomness, fadeOut);
  tween->Link(&transform.gameObject());
  return Register(std::move(tween));
}

TweenHandle Tween::DelayedCall(float seconds, std::function<void()> callback, bool unscaled) {
  Sequence s = Sequence::Create();
  // The order matters: the interval first stretches the duration to `seconds`, and the callback is
  // then placed at that end. An empty callback is refused with a log line, leaving a sequence that
  // only waits.
  s.AppendInterval(Checked(seconds)).AppendCallback(std::move(callback));
  s.SetUpdate(unscaled);
  // Returned as a plain TweenHandle sharing the core. No link is set, so a callback that uses an
  // object needs SetLink on the result.
  return s;
}

int Tween::Kill(const Object* target, bool complete) {
  return TweenSystem::Of(Runtime::Current()).Kill(target, complete);
}
int Tween::Kill(Transform& transform, bool complete) {
  // Goes by the object, so it also reaches tweens of other things that were tied to that object
  // with SetLink.
  return Kill(&transform.gameObject(), complete);
}
int Tween::KillAll(bool complete) {
  return TweenSystem::Of(Runtime::Current()).KillAll(complete);
}
bool Tween::IsTweening(const Object* target) {
  return TweenSystem::Of(Runtime::Current()).IsTweening(target);
}
bool Tween::IsTweening(Transform& transform) {
  return IsTweening(&transform.gameObject());
}

}  // namespace engine
