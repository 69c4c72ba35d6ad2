/*
 * Stores a clip's bone curves and timed events, and evaluates the curves at a given time. The key
 * setters sort the keys, drop those sharing a time and work out smooth tangents where asked. The
 * Evaluate methods and Length rely on that order: they take the first and last keys as the ends of
 * a track and divide by the gap between neighbours. Code that writes to a track's keys directly
 * has to keep the times strictly rising.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Leaves strictly rising times, so the gap between two neighbours is not zero when Evaluate
// divides by it. The sort is stable, which makes the key kept among equals the first one the
// caller listed.
template <class Key>
void SortKeys(std::vector<Key>& keys, const std::string& clip, std::string_view path) {
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  auto last = std::unique(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time == b.time; });
  if (last != keys.end()) {
    Log::Warn("AnimationClip \"" + clip + "\": bone \"" + std::string(path) + "\" has several keys at one time; " +
              "kept the first of each");
    keys.erase(last, keys.end());
  }
}

// Index of the segment [i, i+1] holding t; the caller has handled t outside the keys.
template <class Key>
size_t Segment(const std::vector<Key>& keys, float t) {
  // Finds the first key later than t and steps back one. With keys at 0, 1 and 2, t = 1 gives
  // segment 1, so a time on a key belongs to the segment that starts there.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  return static_cast<size_t>(it - keys.begin()) - 1;
}

// h00 and h01 weigh the start and end values, h10 and h11 the start and end tangents.
struct HermiteWeights {
  float h00, h10, h01, h11;
};

HermiteWeights Weights(float s) {
  const float s2 = s * s, s3 = s2 * s;
  return {2 * s3 - 3 * s2 + 1, s3 - 2 * s2 + s, -2 * s3 + 3 * s2, s3 - s2};
}

Vec4 ToVec4(const Quat& q) {
  return Vec4(q.x, q.y, q.z, q.w);
}
Quat ToQuat(const Vec4& v) {
  return Quat(v.w, v.x, v.y, v.z);
}

// Catmull-Rom slope at key i, weighted for unequal spacing; flat at the ends.
template <class V, class Key, class Get>
V SmoothSlope(const std::vector<Key>& keys, size_t i, Get value) {
  // The end keys lack a neighbour on one side, and a lone key lacks both. Elsewhere, keys at 0, 1
  // and 3 seconds with values 0, 2 and 6 give the middle one a slope of 6 / 3 = 2 per second.
  if (i == 0 || i + 1 >= keys.size()) return V(0.0f);
  const float dt = keys[i + 1].time - keys[i - 1].time;
  return (value(keys[i + 1]) - value(keys[i - 1])) / dt;
}

}  // namespace

const char* WrapModeName(AnimationWrapMode mode) {
  switch (mode) {
    case AnimationWrapMode::Once: return "Once";
    case AnimationWrapMode::Loop: return "Loop";
    case AnimationWrapMode::PingPong: return "PingPong";
    case AnimationWrapMode::ClampForever: return "ClampForever";
  }
  return "?";
}

// Holds the first value before the track and the last one after it. These early returns also
// guarantee that a segment with a key at both ends is left for the code below.
Vec3 Vec3Track::Evaluate(float t) const {
  if (keys.empty()) return Vec3(0.0f);
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  const size_t i = Segment(keys, t);
  const Vec3Key& a = keys[i];
  const Vec3Key& b = keys[i + 1];
  const float dt = b.time - a.time;
  const float s = (t - a.time) / dt;
  switch (interpolation) {
    case Interpolation::Step: return a.value;
    case Interpolation::Linear: return a.value + (b.value - a.value) * s;
    case Interpolation::Hermite: {
      const HermiteWeights w = Weights(s);
      // Tangents are per second while s runs from 0 to 1 over the segment, so they are scaled by
      // its duration dt.
      return w.h00 * a.value + w.h10 * dt * a.outTangent + w.h01 * b.value + w.h11 * dt * b.inTangent;
    }
  }
  return a.value;
}

// Gives both sides of a key the same slope, so the speed does not jump there. Tangents set earlier
// are overwritten.
void Vec3Track::SmoothTangents() {
  for (size_t i = 0; i < keys.size(); ++i) {
    const Vec3 slope = SmoothSlope<Vec3>(keys, i, [](const Vec3Key& k) { return k.value; });
    keys[i].inTangent = keys[i].outTangent = slope;
  }
}

// Works like the vector track, but blends the four components and normalizes, because a weighted
// sum of unit quaternions is in general shorter than 1.
Quat QuatTrack::Evaluate(float t) const {
  if (keys.empty()) return math::Identity();
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  const size_t i = Segment(keys, t);
  const QuatKey& a = keys[i];
  const QuatKey& b = keys[i + 1];
  const float dt = b.time - a.time;
  const float s = (t - a.time) / dt;
  switch (interpolation) {
    case Interpolation::Step: return a.value;
    case Interpolation::Linear: {
      // Keys are on one hemisphere (see SetRotationKeys), so a plain lerp is the short way.
      return glm::normalize(ToQuat(ToVec4(a.value) * (1.0f - s) + ToVec4(b.value) * s));
    }
    case Interpolation::Hermite: {
      const HermiteWeights w = Weights(s);
      const Vec4 v =
          w.h00 * ToVec4(a.value) + w.h10 * dt * a.outTangent + w.h01 * ToVec4(b.value) + w.h11 * dt * b.inTangent;
      const float len = glm::length(v);
      // A blend close to zero has no usable direction, so the segment's first key stands in.
      return len > 1e-8f ? ToQuat(v / len) : a.value;
    }
  }
  return a.value;
}

// Slopes are taken per component, so neighbouring keys must already have matching signs;
// SetRotationKeys flips them before it calls this.
void QuatTrack::SmoothTangents() {
  for (size_t i = 0; i < keys.size(); ++i) {
    const Vec4 slope = SmoothSlope<Vec4>(keys, i, [](const QuatKey& k) { return ToVec4(k.value); });
    keys[i].inTangent = keys[i].outTangent = slope;
  }
}

AnimationClip::AnimationClip(std::string name, AnimationWrapMode mode) : wrapMode(mode), name_(std::move(name)) {}

float AnimationClip::Length() const {
  // A negative length_ means that no length was set. The end is then worked out at each call and
  // grows with the content: keys ending at 1.2 and an event at 1.5 give 1.5.
  if (length_ >= 0.0f) return length_;
  float end = 0.0f;
  for (const BoneCurves& b : bones_) {
    if (!b.position.Empty()) end = std::max(end, b.position.keys.back().time);
    if (!b.rotation.Empty()) end = std::max(end, b.rotation.keys.back().time);
    if (!b.scale.Empty()) end = std::max(end, b.scale.keys.back().time);
  }
  if (!events_.empty()) end = std::max(end, events_.back().time);
  return end;
}

// Fixes the length, with negative values taken as 0; later keys no longer extend it. Events beyond
// the end are moved for good, and a longer length set afterwards does not bring them back. As they
// are the tail of the sorted list and get one common time, the order holds.
void AnimationClip::SetLength(float seconds) {
  length_ = std::max(0.0f, seconds);
  for (AnimationEvent& e : events_) {
    if (e.time > length_) {
      Log::Warn("AnimationClip \"" + name_ + "\": event " + e.functionName + " lies after the end; moved to " +
                std::to_string(length_));
      e.time = length_;
    }
  }
}

// Adds an empty entry when the path is new. It goes at the end, so bone indices held by an
// Animation's bindings still mean the same bones.
BoneCurves& AnimationClip::Bone(std::string_view path) {
  for (BoneCurves& b : bones_)
    if (b.path == path) return b;
  bones_.push_back(BoneCurves{std::string(path), {}, {}, {}});
  return bones_.back();
}

// Gives null for an unknown path and, unlike Bone, adds nothing.
const BoneCurves* AnimationClip::FindBone(std::string_view path) const {
  for (const BoneCurves& b : bones_)
    if (b.path == path) return &b;
  return nullptr;
}

void AnimationClip::SetPositionKeys(std::string_view path, std::vector<Vec3Key> keys, Interpolation interpolation,
                                    bool smoothTangents) {
  // Replaces the whole track. Sorting has to come before smoothing, which reads the neighbours of
  // a key. Without smoothTangents, a Hermite track uses the tangents given in the keys.
  SortKeys(keys, name_, path);
  Vec3Track& track = Bone(path).position;
  track.keys = std::move(keys);
  track.interpolation = interpolation;
  if (interpolation == Interpolation::Hermite && smoothTangents) track.SmoothTangents();
}

void AnimationClip::SetScaleKeys(std::string_view path, std::vector<Vec3Key> keys, Interpolation interpolation,
                                 bool smoothTangents) {
  SortKeys(keys, name_, path);
  Vec3Track& track = Bone(path).scale;
  track.keys = std::move(keys);
  track.interpolation = interpolation;
  if (interpolation == Interpolation::Hermite && smoothTangents) track.SmoothTangents();
}

void AnimationClip::SetRotationKeys(std::string_view path, std::vector<QuatKey> keys, Interpolation interpolation,
                                    bool smoothTangents) {
  // The order of steps matters: signs are compared between neighbours in time, so sorting comes
  // first, and the tangents are taken from the flipped values.
  SortKeys(keys, name_, path);
  // q and -q are the same rotation; flip each key next to its predecessor so every segment takes
  // the short way round.
  for (size_t i = 0; i < keys.size(); ++i) {
    keys[i].value = glm::normalize(keys[i].value);
    if (i > 0 && glm::dot(keys[i - 1].value, keys[i].value) < 0.0f) keys[i].value = -keys[i].value;
  }
  QuatTrack& track = Bone(path).rotation;
  track.keys = std::move(keys);
  track.interpolation = interpolation;
  if (interpolation == Interpolation::Hermite && smoothTangents) track.SmoothTangents();
}

// The angles become orientations before blending, so whole turns are lost: two keys at 0 and 270
// degrees on one axis turn 90 degrees the other way. A longer turn needs keys less than 180
// degrees apart.
void AnimationClip::SetRotationEuler(std::string_view path, const std::vector<EulerKey>& keys,
                                     Interpolation interpolation) {
  std::vector<QuatKey> quats;
  quats.reserve(keys.size());
  for (const EulerKey& k : keys) {
    QuatKey q;
    q.time = k.time;
    q.value = math::Euler(k.degrees);
    quats.push_back(q);
  }
  SetRotationKeys(path, std::move(quats), interpolation, true);
}

void AnimationClip::AddEvent(float time, std::string functionName, MessageArg arg) {
  // Catches NaN and both infinities as well as negative times; all of them land at 0.
  if (!std::isfinite(time) || time < 0.0f) {
    Log::Warn("AnimationClip \"" + name_ + "\": event " + functionName + " at a time before the start; moved to 0");
    time = 0.0f;
  } else if (length_ >= 0.0f && time > length_) {
    Log::Warn("AnimationClip \"" + name_ + "\": event " + functionName + " lies after the end; moved to " +
              std::to_string(length_));
    time = length_;
  }
  // Inserts after events of the same time, so these fire in the order they were added when the
  // clip plays forwards. CollectEvents and Length depend on the list being sorted.
  auto at = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, AnimationEvent{time, std::move(functionName), std::move(arg)});
}

}  // namespace engine
