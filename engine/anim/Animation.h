#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Animation;

// When an animation updates its bones.
enum class AnimationCullingType {
  AlwaysAnimate,     // every frame, seen or not
  BasedOnRenderers,  // only while the object is visible (time and events go on regardless)
};

// One clip on an Animation: its playing time, speed, weight and wrap mode.
class AnimationState {
 public:
  const std::string& Name() const { return name_; }
  const AnimationClip& Clip() const { return *clip_; }
  float Length() const { return clip_->Length(); }

  // Seconds into the clip (within one pass for looping clips).
  float Time() const { return time_; }
  void SetTime(float seconds);
  // Time over length; counts passes for looping clips (1.5 = half-way through the second pass).
  float NormalizedTime() const;
  void SetNormalizedTime(float value);

  // Rate of play; may change while playing (0.01 is a near freeze, 0 stops time, negative plays
  // backwards).
  float speed = 1.0f;
  // Wrap mode of this state, taken from the clip when added.
  AnimationWrapMode wrapMode = AnimationWrapMode::Once;

  float Weight() const { return weight_; }
  void SetWeight(float weight);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

 private:
  friend class Animation;
  struct Binding {
    int slot;
    size_t bone;  // index into the clip's bones (stays valid if the clip grows)
  };

  std::string name_;
  std::shared_ptr<const AnimationClip> clip_;
  float time_ = 0.0f;  // Loop: [0, length); PingPong: [0, 2·length); else [0, length]
  int passes_ = 0;     // completed passes, for NormalizedTime
  float weight_ = 0.0f;
  float fadeTarget_ = 0.0f;
  float fadeRate_ = 0.0f;  // weight per second; 0 = no fade under way
  bool enabled_ = false;
  bool fresh_ = false;  // just started: events at the start time fire on the next advance
  bool bound_ = false;
  std::vector<Binding> bindings_;
};

// Plays keyframed clips on an object's bones: play at once or cross-fade, per-clip speed, and
// named events that call methods on the object's components (GameObject::SendMessage).
//
// Each frame (in Update, by scaled time) every playing state advances by deltaTime · speed, fades
// move towards their target weight, the events whose time was passed fire once per pass in time
// order (also when a frame skips past them), and the bones take the weighted blend of the states.
// A state that is fading out fires no more events.
class Animation : public Component {
 public:
  Animation();
  ~Animation() override;

  // Adds a clip under its own name (or `name`); replaces a clip of that name. Returns its state.
  // The clip stays shared: keys and events changed later are seen at once, bone channels added
  // later after Rebind().
  AnimationState* AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = "");
  bool RemoveClip(std::string_view name);
  int ClipCount() const { return static_cast<int>(states_.size()); }
  // The state of a clip, or nullptr.
  AnimationState* GetState(std::string_view name);
  const AnimationState* GetState(std::string_view name) const;
  AnimationState* operator[](std::string_view name) { return GetState(name); }

  // Clip played by Play() and, with playAutomatically, on the first frame.
  std::string defaultClip;
  bool playAutomatically = true;
  AnimationCullingType cullingType = AnimationCullingType::BasedOnRenderers;

  // Plays the clip at full weight and stops every other. A clip already playing keeps its time;
  // one that was stopped starts from its beginning. False (with a warning) for an unknown name.
  bool Play();
  bool Play(std::string_view name);
  // Fades the clip in over `fadeLength` seconds and every other one out. Starts it from the
  // beginning unless it is already playing. False (with a warning) for an unknown name.
  bool CrossFade(std::string_view name, float fadeLength = 0.3f);
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool IsPlaying() const;

  // Bones are looked up by name under this transform (default: the animated object itself).
  void SetBoneRoot(Transform* root);
  // Looks the bones up again (after the bone hierarchy changed).
  void Rebind();

  // Advances every playing state by deltaTime seconds, applies the pose and fires the events.
  // Update calls it with Time::DeltaTime(); tests and tools may call it directly.
  void Advance(float deltaTime);
  // Applies the current pose of the playing states without moving time.
  void Sample();

  // Whether the object counts as visible for BasedOnRenderers culling. The renderer installs
  // the query (each runtime holds its own); without one everything counts as visible.
  using VisibilityQuery = std::function<bool(const GameObject&)>;
  static void SetVisibilityQuery(VisibilityQuery query);
  bool IsVisible() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  // A copy, so a handler may change the clip's events while the frame's events are sent.
  struct Fired {
    std::string functionName;
    MessageArg arg;
  };
  struct Slot {
    Ref<GameObject> bone;
    Vec3 position;
    Vec4 rotation;
    Vec3 scale;
    float positionWeight, rotationWeight, scaleWeight;
  };

  void StartState(AnimationState& state);
  void StopState(AnimationState& state);
  void Bind(AnimationState& state);
  int SlotFor(Transform* bone);
  void CollectEvents(AnimationState& state, float from, float to);
  void ApplyPose();
  float LocalTime(const AnimationState& state) const;

  std::vector<std::unique_ptr<AnimationState>> states_;
  std::vector<Slot> slots_;
  std::vector<Fired> fired_;
  Ref<GameObject> boneRoot_;
  bool boneRootSet_ = false;
};

}  // namespace engine
