/*
 * Blends keyframed clips onto bones and sends the events those clips carry. Play and CrossFade set
 * weights and fade targets on the states; Advance then moves weights and times, collects events,
 * poses the bones and sends the events last. Bind turns a clip's bone names into indices into
 * slots_, a list the states share so that clips moving the same bone meet in one slot. ApplyPose
 * sums the weighted curves in those slots before it writes to the transforms. Clearing slots_ has
 * to go together with clearing the bindings, as Rebind does.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/RuntimeState.h"

namespace engine {

namespace {

struct AnimationStatics {
  Animation::VisibilityQuery query;
};

// The current runtime's query.
Animation::VisibilityQuery& Query() {
  // Returned by reference, so SetVisibilityQuery replaces the stored query through it.
  return RuntimeState<AnimationStatics>().query;
}

Vec4 ToVec4(const Quat& q) {
  return Vec4(q.x, q.y, q.z, q.w);
}
// Quat's constructor takes w first, while the Vec4 form keeps it last.
Quat ToQuat(const Vec4& v) {
  return Quat(v.w, v.x, v.y, v.z);
}

// A frame longer than this many passes of a looping clip only fires the events of the last ones.
constexpr int kMaxPassesPerFrame = 64;

}  // namespace

// ---- AnimationState ----

void AnimationState::SetTime(float seconds) {
  // Splits the time into a position within one span and the passes before it. For a 2-second
  // ping-pong, SetTime(5) works with a span of 4, so time_ becomes 1 and passes_ 2. For a 2-second
  // loop, SetTime(-0.5) gives time_ 1.5 and passes_ -1, because floor rounds down.
  const float length = clip_->Length();
  if (!std::isfinite(seconds)) seconds = 0.0f;
  passes_ = 0;
  switch (wrapMode) {
    case AnimationWrapMode::Loop:
    case AnimationWrapMode::PingPong: {
      const float span = wrapMode == AnimationWrapMode::Loop ? length : 2.0f * length;
      if (span <= 0.0f) {
        time_ = 0.0f;
        break;
      }
      const float whole = std::floor(seconds / span);
      time_ = seconds - whole * span;
      passes_ = static_cast<int>(whole) * (wrapMode == AnimationWrapMode::Loop ? 1 : 2);
      break;
    }
    default: time_ = std::clamp(seconds, 0.0f, length); break;
  }
  // A running state then skips events lying exactly at the new time on its next advance.
  fresh_ = false;
}

// With 2 passes done and 1 second into a 2-second clip this gives 2.5. A clip of no length reports
// 0 instead of dividing by it.
float AnimationState::NormalizedTime() const {
  const float length = clip_->Length();
  if (length <= 0.0f) return 0.0f;
  return static_cast<float>(passes_) + time_ / length;
}

void AnimationState::SetNormalizedTime(float value) {
  SetTime(value * clip_->Length());
}

// Ends any fade under way; otherwise the next Advance would pull the weight on towards the old
// target.
void AnimationState::SetWeight(float weight) {
  weight_ = std::clamp(weight, 0.0f, 1.0f);
  fadeRate_ = 0.0f;
  fadeTarget_ = weight_;
}

// Unlike StartState and StopState, this leaves time and weight alone, so a state can be paused and
// resumed. One enabled at weight 0 advances but does not move the bones.
void AnimationState::SetEnabled(bool enabled) {
  if (enabled && !enabled_) fresh_ = true;
  enabled_ = enabled;
}

// ---- Animation ----

Animation::Animation() = default;
Animation::~Animation() = default;

void Animation::SetVisibilityQuery(VisibilityQuery query) {
  Query() = std::move(query);
}

// Decides just whether Advance applies the pose; time, fades and events move on before it is
// asked.
bool Animation::IsVisible() const {
  if (cullingType == AnimationCullingType::AlwaysAnimate) return true;
  const VisibilityQuery& query = Query();
  return !query || query(gameObject());
}

AnimationState* Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
  if (!clip) {
    Log::Warn("Animation on " + gameObject().Name() + ": AddClip was given no clip");
    return nullptr;
  }
  if (name.empty()) name = clip->Name();
  // A known name reuses its state object, so pointers from an earlier AddClip or GetState stay
  // good. The states sit behind unique_ptr, so growing the list does not move them either.
  AnimationState* state = GetState(name);
  if (!state) {
    states_.push_back(std::make_unique<AnimationState>());
    state = states_.back().get();
    state->name_ = name;
  } else {
    StopState(*state);
  }
  state->clip_ = std::move(clip);
  state->wrapMode = state->clip_->wrapMode;
  state->speed = 1.0f;
  // The old bindings index the previous clip's bones, so they go with it; the next start or
  // advance binds again.
  state->bound_ = false;
  state->bindings_.clear();
  return state;
}

// Destroys the state, so pointers to it must not be used afterwards. The bones keep their last
// pose, and slots that no remaining state feeds gather no weight and are skipped.
bool Animation::RemoveClip(std::string_view name) {
  auto it = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s->name_ == name; });
  if (it == states_.end()) return false;
  states_.erase(it);
  return true;
}

AnimationState* Animation::GetState(std::string_view name) {
  for (auto& s : states_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

const AnimationState* Animation::GetState(std::string_view name) const {
  for (const auto& s : states_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

void Animation::StartState(AnimationState& state) {
  state.enabled_ = true;
  // Backward play starts at the end, or it would be over at once: a 2-second Once clip at speed -1
  // begins at 2. A loop may begin at 0, as it wraps below zero. The weight is left to the caller.
  state.time_ = state.speed < 0.0f && state.wrapMode != AnimationWrapMode::Loop ? state.clip_->Length() : 0.0f;
  state.passes_ = 0;
  state.fresh_ = true;
  if (!state.bound_) Bind(state);
}

// Resets the playback values but keeps the bindings, so a restart needs no new bone search. The
// bones are not touched and hold their pose.
void Animation::StopState(AnimationState& state) {
  state.enabled_ = false;
  state.weight_ = 0.0f;
  state.fadeRate_ = 0.0f;
  state.fadeTarget_ = 0.0f;
  state.time_ = 0.0f;
  state.passes_ = 0;
  state.fresh_ = false;
}

bool Animation::Play() {
  // An unknown defaultClip fails with a warning; it does not fall back to the first clip added.
  if (!defaultClip.empty()) return Play(defaultClip);
  if (states_.empty()) {
    Log::Warn("Animation on " + gameObject().Name() + ": Play with no clips");
    return false;
  }
  return Play(states_.front()->name_);
}

bool Animation::Play(std::string_view name) {
  AnimationState* target = GetState(name);
  if (!target) {
    Log::Warn("Animation on " + gameObject().Name() + ": no clip \"" + std::string(name) + "\" to play");
    return false;
  }
  for (auto& s : states_)
    if (s.get() != target) StopState(*s);
  // A clip already playing, even one fading out, keeps its time; the lines below end its fade and
  // put it at full weight.
  if (!target->enabled_) StartState(*target);
  target->weight_ = 1.0f;
  target->fadeTarget_ = 1.0f;
  target->fadeRate_ = 0.0f;
  return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
  AnimationState* target = GetState(name);
  if (!target) {
    Log::Warn("Animation on " + gameObject().Name() + ": no clip \"" + std::string(name) + "\" to cross-fade to");
    return false;
  }
  // Written as a negated test so that NaN also takes the immediate path, as zero and negative
  // lengths do.
  if (!(fadeLength > 0.0f)) return Play(name);
  // One rate serves both directions, so a clip at weight 1 and its successor starting at 0 keep a
  // sum of 1. After 0.1 of a 0.3-second fade they stand near 0.67 and 0.33.
  const float rate = 1.0f / fadeLength;
  for (auto& s : states_) {
    if (s.get() == target || !s->enabled_) continue;
    if (s->weight_ <= 0.0f) {
      StopState(*s);
      continue;
    }
    s->fadeTarget_ = 0.0f;
    s->fadeRate_ = rate;
  }
  if (!target->enabled_) {
    StartState(*target);
    // A state switched off through SetEnabled may still hold an old weight, which would make the
    // fade start with a jump.
    target->weight_ = 0.0f;
  }
  target->fadeTarget_ = 1.0f;
  // A target caught part-way goes on from its present weight: from 0.4, a 0.3-second fade is
  // complete after 0.18 seconds.
  target->fadeRate_ = target->weight_ < 1.0f ? rate : 0.0f;
  return true;
}

void Animation::Stop() {
  for (auto& s : states_) StopState(*s);
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = GetState(name)) StopState(*s);
}

bool Animation::IsPlaying(std::string_view name) const {
  const AnimationState* s = GetState(name);
  return s && s->enabled_;
}

bool Animation::IsPlaying() const {
  for (const auto& s : states_)
    if (s->enabled_) return true;
  return false;
}

void Animation::SetBoneRoot(Transform* root) {
  boneRoot_.Reset(root ? &root->gameObject() : nullptr);
  // Kept apart from the reference so that Bind can tell a root that was never set from one that
  // has since been destroyed.
  boneRootSet_ = root != nullptr;
  Rebind();
}

void Animation::Rebind() {
  // Bindings hold indices into slots_, so no state may keep them past this line. Disabled states
  // bind when they next start or advance.
  slots_.clear();
  for (auto& s : states_) {
    s->bound_ = false;
    s->bindings_.clear();
    if (s->enabled_) Bind(*s);
  }
}

// Finds the bone's slot or appends one. It gives an index because slots_ may reallocate while it
// grows.
int Animation::SlotFor(Transform* bone) {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].bone.Get() == &bone->gameObject()) return static_cast<int>(i);
  Slot slot{};
  slot.bone.Reset(&bone->gameObject());
  slots_.push_back(slot);
  return static_cast<int>(slots_.size()) - 1;
}

void Animation::Bind(AnimationState& state) {
  state.bindings_.clear();
  // Set before the lookups, so a missing root or bone is warned about once and not searched for
  // again on each frame.
  state.bound_ = true;
  Transform* root = &transform();
  if (boneRootSet_) {
    GameObject* r = boneRoot_.Get();
    if (!r) {
      Log::Warn("Animation on " + gameObject().Name() + ": its bone root is gone; clip \"" + state.name_ +
                "\" animates nothing");
      return;
    }
    root = &r->transform();
  }
  std::unordered_map<std::string, Transform*> byName = Skeleton::CollectBones(*root);
  std::string missing;
  const auto& clipBones = state.clip_->Bones();
  for (size_t index = 0; index < clipBones.size(); ++index) {
    const BoneCurves& curves = clipBones[index];
    Transform* bone = nullptr;
    // A path with a slash is followed from the animated object itself, even when another bone root
    // is set; plain names are looked up under the root.
    if (curves.path.find('/') != std::string::npos) {
      bone = transform().Find(curves.path);
    } else if (auto it = byName.find(curves.path); it != byName.end()) {
      bone = it->second;
    }
    if (!bone) {
      missing += missing.empty() ? curves.path : ", " + curves.path;
      continue;
    }
    state.bindings_.push_back({SlotFor(bone), index});
  }
  if (!missing.empty())
    Log::Warn("Animation on " + gameObject().Name() + ": clip \"" + state.name_ +
              "\" names bones not found: " + missing);
}

// Folds the second half of a ping-pong back: in a 2-second clip, time_ 3 reads the curves at 1.
float Animation::LocalTime(const AnimationState& state) const {
  const float length = state.clip_->Length();
  switch (state.wrapMode) {
    case AnimationWrapMode::Loop: return state.time_;
    case AnimationWrapMode::PingPong: return state.time_ <= length ? state.time_ : 2.0f * length - state.time_;
    default: return std::clamp(state.time_, 0.0f, length);
  }
}

// Adds the events passed between `from` and `to` (the state's unwrapped time before and after
// this frame) to fired_, in the order they were passed.
void Animation::CollectEvents(AnimationState& state, float from, float to) {
  const auto& events = state.clip_->Events();
  if (events.empty()) return;
  const float length = state.clip_->Length();
  const bool forward = to >= from;
  // The start of the range is normally left out, since the previous advance already covered it.
  // Just after a start nothing has, and an event at time 0 would be lost without this.
  const bool inclusive = state.fresh_;
  auto accept = [&](float u) {
    if (forward) return (inclusive ? u >= from : u > from) && u <= to;
    return (inclusive ? u <= from : u < from) && u >= to;
  };
  auto fire = [&](const AnimationEvent& e) { fired_.push_back({e.functionName, e.arg}); };

  // A clip of no length has no range to cross, so its events fire once on the first advance after
  // a start.
  if (length <= 0.0f) {
    if (inclusive)
      for (const AnimationEvent& e : events) fire(e);
    return;
  }
  const bool loop = state.wrapMode == AnimationWrapMode::Loop;
  const bool pingPong = state.wrapMode == AnimationWrapMode::PingPong;
  if (!loop && !pingPong) {
    // A single pass over [0, length].
    if (forward) {
      for (const AnimationEvent& e : events)
        if (accept(e.time)) fire(e);
    } else {
      for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (accept(it->time)) fire(*it);
    }
    return;
  }
  // Pass numbers count clip lengths from time 0. In a 2-second loop going from 1.5 to 4.5, passes
  // 0 to 2 are visited, and an event at 1 is tested at 1, 3 and 5; just 3 is accepted.
  int first = static_cast<int>(std::floor(from / length));
  int last = static_cast<int>(std::floor(to / length));
  // Keeps the latest passes and bounds the work of one frame: from 0 to 100, first becomes 37,
  // which leaves 64 passes.
  if (forward && last - first >= kMaxPassesPerFrame) first = last - kMaxPassesPerFrame + 1;
  if (!forward && first - last >= kMaxPassesPerFrame) first = last + kMaxPassesPerFrame - 1;
  const int step = forward ? 1 : -1;
  for (int pass = first;; pass += step) {
    const float base = static_cast<float>(pass) * length;
    // Clip time runs backwards through odd passes of a ping-pong.
    const bool reversed = pingPong && (pass % 2 != 0);
    const bool ascending = forward != reversed;
    auto visit = [&](const AnimationEvent& e) {
      // Puts the event on the unwrapped time line. In a 2-second ping-pong, an event at 0.5 is met
      // in pass 1 at 2 + 1.5 = 3.5.
      const float u = reversed ? base + (length - e.time) : base + e.time;
      if (accept(u)) fire(e);
    };
    if (ascending) {
      for (const AnimationEvent& e : events) visit(e);
    } else {
      for (auto it = events.rbegin(); it != events.rend(); ++it) visit(*it);
    }
    if (pass == last) break;
  }
}

void Animation::Advance(float deltaTime) {
  // An infinite or NaN step would spoil the stored times and weights for good, so the frame is
  // dropped.
  if (!std::isfinite(deltaTime)) return;
  fired_.clear();
  bool anyFinished = false;
  std::vector<AnimationState*> finished;
  for (auto& owned : states_) {
    AnimationState& s = *owned;
    if (!s.enabled_) continue;
    if (!s.bound_) Bind(s);
    // Fades move by scaled time, whatever the clip's speed.
    if (s.fadeRate_ > 0.0f) {
      const float step = s.fadeRate_ * deltaTime;
      if (s.weight_ < s.fadeTarget_) {
        s.weight_ = std::min(s.fadeTarget_, s.weight_ + step);
      } else {
        s.weight_ = std::max(s.fadeTarget_, s.weight_ - step);
      }
      if (s.weight_ == s.fadeTarget_) {
        s.fadeRate_ = 0.0f;
        if (s.fadeTarget_ <= 0.0f) {
          StopState(s);
          continue;
        }
      }
    }
    const bool fadingOut = s.fadeRate_ > 0.0f && s.fadeTarget_ < s.weight_;
    const float length = s.clip_->Length();
    const float delta = deltaTime * (std::isfinite(s.speed) ? s.speed : 0.0f);
    const float from = s.time_;
    const float to = from + delta;
    // Needs the unwrapped end time, so it runs before the switch below wraps or clamps time_.
    if (!fadingOut) CollectEvents(s, from, to);
    s.fresh_ = false;
    switch (s.wrapMode) {
      case AnimationWrapMode::Loop:
      case AnimationWrapMode::PingPong: {
        const float span = s.wrapMode == AnimationWrapMode::Loop ? length : 2.0f * length;
        if (span <= 0.0f) {
          s.time_ = 0.0f;
          break;
        }
        const float whole = std::floor(to / span);
        s.time_ = to - whole * span;
        if (s.time_ >= span) s.time_ = 0.0f;  // rounding at the very end of a span
        s.passes_ += static_cast<int>(whole) * (s.wrapMode == AnimationWrapMode::Loop ? 1 : 2);
        break;
      }
      // Stays enabled at its weight, so the end pose keeps being applied and IsPlaying stays true.
      case AnimationWrapMode::ClampForever: s.time_ = std::clamp(to, 0.0f, length); break;
      case AnimationWrapMode::Once:
        s.time_ = std::clamp(to, 0.0f, length);
        if ((delta >= 0.0f && to >= length) || (delta < 0.0f && to <= 0.0f)) {
          // Stopping here would zero the weight, and ApplyPose would leave out the last frame.
          finished.push_back(&s);
          anyFinished = true;
        }
        break;
    }
  }

  if (IsVisible()) ApplyPose();
  // A clip played once stops after its last frame has been applied; the bones keep that pose.
  if (anyFinished)
    for (AnimationState* s : finished) StopState(*s);

  if (fired_.empty()) return;
  // Handlers may call back into this component, and a nested Advance clears fired_, so the loop
  // walks a local list. Sending comes last because a handler may also remove states or destroy the
  // component.
  std::vector<Fired> events;
  events.swap(fired_);
  const std::weak_ptr<char> alive = Token();
  for (const Fired& f : events) {
    if (alive.expired()) return;  // a handler destroyed this component
    gameObject().SendMessage(f.functionName, f.arg, true);
  }
  // fired_ is a member, so it must not be touched once the component is gone.
  if (alive.expired()) return;
  if (fired_.empty()) {
    events.clear();
    fired_.swap(events);  // keep the storage for the next frame
  }
}

void Animation::Sample() {
  ApplyPose();
}

// Sums first and writes afterwards, because the result for a bone depends on the total weight of
// the states moving it. Position, rotation and scale have their own totals, since a clip may
// animate just one of them.
void Animation::ApplyPose() {
  for (Slot& slot : slots_) {
    slot.position = Vec3(0.0f);
    slot.rotation = Vec4(0.0f);
    slot.scale = Vec3(0.0f);
    slot.positionWeight = slot.rotationWeight = slot.scaleWeight = 0.0f;
  }
  bool any = false;
  for (auto& owned : states_) {
    const AnimationState& s = *owned;
    if (!s.enabled_ || s.weight_ <= 0.0f) continue;
    any = true;
    const float t = LocalTime(s);
    const float w = s.weight_;
    const auto& bones = s.clip_->Bones();
    for (const AnimationState::Binding& b : s.bindings_) {
      if (b.bone >= bones.size()) continue;
      Slot& slot = slots_[static_cast<size_t>(b.slot)];
      const BoneCurves& c = bones[b.bone];
      if (!c.position.Empty()) {
        slot.position += w * c.position.Evaluate(t);
        slot.positionWeight += w;
      }
      if (!c.rotation.Empty()) {
        Vec4 q = ToVec4(c.rotation.Evaluate(t));
        // q and -q are the same rotation; summed with opposite signs they would cancel instead of
        // blending.
        if (glm::dot(q, slot.rotation) < 0.0f) q = -q;
        slot.rotation += w * q;
        slot.rotationWeight += w;
      }
      if (!c.scale.Empty()) {
        slot.scale += w * c.scale.Evaluate(t);
        slot.scaleWeight += w;
      }
    }
  }
  if (!any) return;
  // Below a total weight of 1 the rest comes from the pose the bone holds now, so a clip fading
  // in after a stopped one starts from where the bones are.
  for (Slot& slot : slots_) {
    if (slot.positionWeight <= 0.0f && slot.rotationWeight <= 0.0f && slot.scaleWeight <= 0.0f) continue;
    GameObject* bone = slot.bone.Get();
    if (!bone) continue;
    Transform& t = bone->transform();
    // At a total of 0.3, a clip position of 10 and a bone at 0 give 3. From a total of 1 upwards
    // the sum is divided by it, so weights 1 and 0.5 count as two thirds and one third.
    if (slot.positionWeight > 0.0f) {
      Vec3 p = slot.position;
      if (slot.positionWeight < 1.0f)
        p += (1.0f - slot.positionWeight) * t.LocalPosition();
      else
        p /= slot.positionWeight;
      t.SetLocalPosition(p);
    }
    if (slot.rotationWeight > 0.0f) {
      Vec4 q = slot.rotation;
      if (slot.rotationWeight < 1.0f) {
        Vec4 current = ToVec4(t.LocalRotation());
        if (glm::dot(current, q) < 0.0f) current = -current;
        q += (1.0f - slot.rotationWeight) * current;
      }
      const float len = glm::length(q);
      // Rotations that nearly cancel leave no direction to normalize, so the bone keeps the one it
      // has.
      if (len > 1e-8f) t.SetLocalRotation(ToQuat(q / len));
    }
    if (slot.scaleWeight > 0.0f) {
      Vec3 s = slot.scale;
      if (slot.scaleWeight < 1.0f)
        s += (1.0f - slot.scaleWeight) * t.LocalScale();
      else
        s /= slot.scaleWeight;
      t.SetLocalScale(s);
    }
  }
}

void Animation::Start() {
  // A clip already started by other code is not replaced by the default one.
  if (!playAutomatically || IsPlaying() || states_.empty()) return;
  Play();
}

void Animation::Update() {
  Advance(Time::DeltaTime());
}

}  // namespace engine
