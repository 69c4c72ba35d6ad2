#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Message.h"

namespace engine {

// How values between two keys of a track are found.
enum class Interpolation {
  Step,     // holds each key's value until the next key
  Linear,   // straight lines (quaternions: normalised lerp on the short arc)
  Hermite,  // cubic segments through the keys, shaped by each key's tangents
};

// What a clip does when its time runs past its length.
enum class AnimationWrapMode {
  Once,          // plays to the end, then stops (the bones keep the last pose)
  Loop,          // starts again from the beginning
  PingPong,      // plays forwards, then backwards, and so on
  ClampForever,  // holds the last frame and keeps playing it
};

const char* WrapModeName(AnimationWrapMode mode);

struct Vec3Key {
  float time = 0.0f;
  Vec3 value{0.0f};
  Vec3 inTangent{0.0f};  // slope per second arriving at the key (Hermite only)
  Vec3 outTangent{0.0f};
};

// Quaternion keys; tangents are slopes of the quaternion's four components per second.
struct QuatKey {
  float time = 0.0f;
  Quat value{1.0f, 0.0f, 0.0f, 0.0f};
  Vec4 inTangent{0.0f};
  Vec4 outTangent{0.0f};
};

// A track of 3-vectors (positions or scales) over time. Keys are kept sorted by time.
struct Vec3Track {
  std::vector<Vec3Key> keys;
  Interpolation interpolation = Interpolation::Linear;

  bool Empty() const { return keys.empty(); }
  Vec3 Evaluate(float t) const;
  // Gives every key Catmull-Rom slopes through its neighbours (flat at the ends).
  void SmoothTangents();
};

// A track of rotations over time. Neighbouring keys are kept on the same hemisphere so the
// interpolation always takes the short way round.
struct QuatTrack {
  std::vector<QuatKey> keys;
  Interpolation interpolation = Interpolation::Linear;

  bool Empty() const { return keys.empty(); }
  Quat Evaluate(float t) const;
  void SmoothTangents();
};

// The channels of one bone. `path` is a bone name ("LeftUpLeg"), resolved anywhere under the
// animation's bone root, or a path of names with '/' from the animated object ("Skeleton/Hips").
struct BoneCurves {
  std::string path;
  Vec3Track position;
  QuatTrack rotation;
  Vec3Track scale;
};

// A named method called on the animated object's components when a clip's time passes `time`.
struct AnimationEvent {
  float time = 0.0f;
  std::string functionName;
  MessageArg arg;
};

// A keyframed clip: per-bone position, rotation and scale tracks, a length, a wrap mode and
// named events.
class AnimationClip {
 public:
  explicit AnimationClip(std::string name, AnimationWrapMode wrapMode = AnimationWrapMode::Once);

  const std::string& Name() const { return name_; }
  // Length in seconds: the set length, or else the time of the last key or event.
  float Length() const;
  void SetLength(float seconds);

  AnimationWrapMode wrapMode;

  // The channels of a bone, made on first use.
  BoneCurves& Bone(std::string_view path);
  const BoneCurves* FindBone(std::string_view path) const;
  const std::vector<BoneCurves>& Bones() const { return bones_; }

  // Replace a bone's track with these keys (sorted by time; keys at a repeated time are dropped
  // with a warning). Hermite tracks given without tangents get smooth ones.
  void SetPositionKeys(std::string_view path, std::vector<Vec3Key> keys,
                       Interpolation interpolation = Interpolation::Hermite, bool smoothTangents = true);
  void SetRotationKeys(std::string_view path, std::vector<QuatKey> keys,
                       Interpolation interpolation = Interpolation::Hermite, bool smoothTangents = true);
  void SetScaleKeys(std::string_view path, std::vector<Vec3Key> keys,
                    Interpolation interpolation = Interpolation::Hermite, bool smoothTangents = true);
  // Rotation keys given as Euler angles in degrees (time, angles), the way clips are authored.
  struct EulerKey {
    float time;
    Vec3 degrees;
  };
  void SetRotationEuler(std::string_view path, const std::vector<EulerKey>& keys,
                        Interpolation interpolation = Interpolation::Hermite);

  // Adds an event. An event before 0, or after a set length, is moved to that end with a warning.
  void AddEvent(float time, std::string functionName, MessageArg arg = {});
  // Events sorted by time (events at one time keep the order they were added).
  const std::vector<AnimationEvent>& Events() const { return events_; }

 private:
  std::string name_;
  float length_ = -1.0f;
  std::vector<BoneCurves> bones_;
  std::vector<AnimationEvent> events_;
};

}  // namespace engine
