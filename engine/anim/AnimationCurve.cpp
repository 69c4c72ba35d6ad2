/*
 * Evaluates and edits curves of cubic Hermite segments between keys. Evaluate folds a time outside
 * the keyed span back into it by that side's wrap mode, then EvaluateInside finds the segment and
 * blends its two keys. The constructor and AddKey keep keys_ sorted with no repeated time: the
 * binary searches need the order, and the divisions by key spacing need distinct times.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Maps t into [start, end] by the wrap mode; Clamp is handled by the caller.
float Wrap(float t, float start, float end, WrapMode mode) {
  const float length = end - start;
  // A span of no length would divide by zero below.
  if (length <= 0.0f) return start;
  float local = t - start;
  if (mode == WrapMode::Loop) {
    // floor rounds down for negatives too, so times before the start wrap forwards: with start 1,
    // end 3 and t 0.5, local goes from -0.5 to 1.5 and the result is 2.5.
    local = local - std::floor(local / length) * length;
  } else if (mode == WrapMode::PingPong) {
    // One cycle is there and back, so its second half is mirrored: over 0 to 2, t 3 gives twice =
    // 3 and local = 4 - 3 = 1.
    float twice = local - std::floor(local / (2.0f * length)) * (2.0f * length);
    local = twice <= length ? twice : 2.0f * length - twice;
  }
  return start + std::clamp(local, 0.0f, length);
}

}  // namespace

const char* WrapModeName(WrapMode mode) {
  switch (mode) {
    case WrapMode::Clamp: return "Clamp";
    case WrapMode::Loop: return "Loop";
    case WrapMode::PingPong: return "PingPong";
  }
  return "?";
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // The sort is stable so that keys of equal time stay in the order given, which decides the one
  // kept below.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  // Two keys at one time make a jump no segment can hold; keep the first.
  keys_.erase(
      std::unique(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
      keys_.end());
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return Constant(t0, t1, v1);
  // The same slope at both ends of the segment cancels the cubic's bend and leaves a straight
  // line, given t0 before t1.
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return Constant(t0, t1, v1);
  return AnimationCurve({Keyframe(t0, v0, 0.0f, 0.0f), Keyframe(t1, v1, 0.0f, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  if (t0 == t1) return AnimationCurve({Keyframe(t0, value)});
  return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  // A NaN or infinite time gives the first key's value under every wrap mode and stays out of the
  // arithmetic in Wrap.
  if (keys_.size() == 1 || !std::isfinite(t)) return keys_.front().value;
  const float start = keys_.front().time;
  const float end = keys_.back().time;
  if (t < start) {
    if (preWrapMode == WrapMode::Clamp) return keys_.front().value;
    t = Wrap(t, start, end, preWrapMode);
  } else if (t > end) {
    if (postWrapMode == WrapMode::Clamp) return keys_.back().value;
    t = Wrap(t, start, end, postWrapMode);
  }
  return EvaluateInside(t);
}

float AnimationCurve::EvaluateInside(float t) const {
  // The segment whose end is the first key after t.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  if (it == keys_.begin()) return keys_.front().value;
  // Reached at exactly the last key's time, since upper_bound looks for a strictly later key.
  if (it == keys_.end()) return keys_.back().value;
  const Keyframe& a = *(it - 1);
  const Keyframe& b = *it;
  const float dt = b.time - a.time;
  // An infinite tangent is a step: hold the left value until the next key.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  const float s = (t - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per second while s runs from 0 to 1, hence the factor dt.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto it =
      std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float v) { return k.time < v; });
  if (it != keys_.end() && it->time == key.time) return -1;
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
  int index = AddKey(Keyframe(time, value));
  if (index < 0) return index;
  // The neighbours' slopes depend on the new key, so theirs are overwritten too, even if they were
  // set by hand.
  for (int i = index - 1; i <= index + 1; ++i)
    if (i >= 0 && i < Length()) SmoothTangents(i);
  return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= Length()) return -1;
  const Keyframe old = keys_[index];
  // Erasing first lets the key keep its own time, which AddKey would otherwise refuse as taken.
  keys_.erase(keys_.begin() + index);
  int added = AddKey(key);
  if (added < 0) {
    keys_.insert(keys_.begin() + index, old);  // the time is taken: leave the curve as it was
    return -1;
  }
  return added;
}

bool AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) return false;
  keys_.erase(keys_.begin() + index);
  return true;
}

void AnimationCurve::SmoothTangents(int index, float weight) {
  if (index < 0 || index >= Length()) return;
  Keyframe& k = keys_[index];
  if (index == 0 || index == Length() - 1) {
    // End keys are flat, so a curve eases into its first and out of its last value.
    k.inTangent = k.outTangent = 0.0f;
    return;
  }
  const Keyframe& p = keys_[index - 1];
  const Keyframe& n = keys_[index + 1];
  const float left = (k.value - p.value) / (k.time - p.time);
  const float right = (n.value - k.value) / (n.time - k.time);
  // A peak or valley stays flat so the curve does not overshoot between keys.
  float slope = 0.0f;
  if (left * right > 0.0f) {
    const float wl = n.time - k.time;
    const float wr = k.time - p.time;
    // Each slope is weighted by the other side's span, so the nearer key counts more: slopes 2
    // over 1 s and 0.5 over 2 s give (2 * 2 + 0.5 * 1) / 3 = 1.5.
    slope = (left * wl + right * wr) / (wl + wr);
  }
  slope *= 1.0f - std::clamp(weight, 0.0f, 1.0f);
  k.inTangent = k.outTangent = slope;
}

void AnimationCurve::SmoothAllTangents() {
  // The order does not matter, as each slope is worked out from times and values, not from other
  // tangents.
  for (int i = 0; i < Length(); ++i) SmoothTangents(i);
}

}  // namespace engine
