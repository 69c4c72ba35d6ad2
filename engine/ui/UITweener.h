#pragma once
#include <optional>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIGeometry.h"

namespace engine::ui {

// Base of the interface's tween components: a factor runs from 0 to 1 (forward) or 1 to 0
// (reverse) over `duration` seconds after `delay`, shaped by an easing method and an optional
// curve, and each derived tween turns it into a value. A tween plays while it is enabled; a
// one-shot tween disables itself at its end and then raises onFinished.
class UITweener : public Component {
 public:
  enum class Style { Once, Loop, PingPong };
  enum class Method { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut, BackIn, BackOut };

  Method method = Method::Linear;
  Style style = Style::Once;
  // Applied to the eased factor when set (the shared pop-up curves).
  std::optional<AnimationCurve> animationCurve;
  // True: real time, so the tween runs while the game is paused or slowed. False: scaled time.
  bool ignoreTimeScale = true;
  float delay = 0.0f;
  float duration = 1.0f;
  // Raised when a one-shot tween reaches either end (the tween is already disabled).
  Event<> onFinished;

  // Plays towards the end (forward) or the start (reverse) from where the factor is now.
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  // Puts the factor back at the start of the current direction (0 forward, 1 reverse) and shows it.
  void ResetToBeginning();
  // Resets then plays: forward from the start, or in reverse from the end.
  void PlayForwardFromStart();
  void PlayReverseFromEnd();
  // Flips the direction of play.
  void Toggle();
  // Shows the value at a factor without playing.
  void Sample(float factor, bool isFinished);

  float TweenFactor() const { return factor_; }
  // +1 playing forward, −1 in reverse.
  int Direction() const { return amountPerDelta_ < 0.0f ? -1 : 1; }
  bool IsPlaying() const { return IsActiveAndEnabled(); }

  // The eased value of a factor for a method (no curve).
  static float Ease(Method method, float factor);

 protected:
  void Update() override;
  // Applies the value: 0 is `from`, 1 is `to` (eased values may overshoot).
  virtual void OnUpdate(float value, bool isFinished) = 0;

 private:
  float AmountPerDelta() const;
  float factor_ = 0.0f;
  float amountPerDelta_ = 1.0f;
  float waited_ = 0.0f;
  bool started_ = false;
};

// Gets or adds a tween of type T, sets its duration, and plays it forward from the start.
template <class T, class GO>
T* BeginTween(GO& object, float duration) {
  T* t = object.template GetComponent<T>();
  if (!t) t = object.template AddComponent<T>();
  t->duration = duration;
  t->style = UITweener::Style::Once;
  t->PlayForwardFromStart();
  return t;
}

}  // namespace engine::ui
