#pragma once
#include <string>
#include <vector>

namespace engine {

// One key of a curve: a value at a time, with the slopes (value per second) on either side.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  Keyframe() = default;
  Keyframe(float t, float v) : time(t), value(v) {}
  Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

// What a curve does outside its first and last key.
enum class WrapMode {
  Clamp,     // holds the end key's value
  Loop,      // repeats the keyed span
  PingPong,  // plays the keyed span forwards, then backwards
};

// A curve of cubic Hermite segments between keys, for authored values over time (easings, swing
// strength, pop-up scales). Keys are kept sorted by time.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // An S-shaped curve from (t0, v0) to (t1, v1) with flat ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // A flat curve of one value between t0 and t1.
  static AnimationCurve Constant(float t0, float t1, float value);

  // The value at time t, wrapped as the curve's wrap modes say.
  float Evaluate(float t) const;

  // Inserts a key in time order and returns its index; -1 when a key already sits at that time.
  int AddKey(const Keyframe& key);
  // Inserts a key with automatic smooth tangents (it and its neighbours get recomputed).
  int AddKey(float time, float value);
  // Replaces the key at index (re-sorted by time); returns its new index, -1 for a bad index.
  int MoveKey(int index, const Keyframe& key);
  // Removes the key at index; false for a bad index.
  bool RemoveKey(int index);
  const std::vector<Keyframe>& Keys() const { return keys_; }
  int Length() const { return static_cast<int>(keys_.size()); }

  // Gives the key at index slopes that pass smoothly through its neighbours (Catmull-Rom style,
  // weighted for uneven spacing); flat at the ends and at peaks, so it never overshoots. weight in
  // [0, 1] flattens it further: 0 is the plain smooth tangent, 1 is flat.
  void SmoothTangents(int index, float weight = 0.0f);
  // Smooth tangents for every key.
  void SmoothAllTangents();

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

 private:
  float EvaluateInside(float t) const;
  std::vector<Keyframe> keys_;
};

const char* WrapModeName(WrapMode mode);

}  // namespace engine
