/*
 * Advances a factor between 0 and 1 at a rate set by the duration, bends it with an easing method
 * and an optional curve, and hands the result to the derived tween's OnUpdate. Update drives this
 * while the component is enabled, going through the delay, the step, and the wrap, reflection or
 * finish that the style calls for. The direction lives in the sign of amountPerDelta_, which the
 * Play methods, Toggle and ping-pong all change.
 */
#include "engine/ui/UITweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine::ui {

namespace {
constexpr float kPi = 3.14159265358979f;

float BounceOut(float f) {
  if (f < 1.0f / 2.75f) return 7.5625f * f * f;
  if (f < 2.0f / 2.75f) {
    f -= 1.5f / 2.75f;
    return 7.5625f * f * f + 0.75f;
  }
  if (f < 2.5f / 2.75f) {
    f -= 2.25f / 2.75f;
    return 7.5625f * f * f + 0.9375f;
  }
  f -= 2.625f / 2.75f;
  return 7.5625f * f * f + 0.984375f;
}
}  // namespace

float UITweener::Ease(Method method, float f) {
  constexpr float s = 1.70158f;
  switch (method) {
    case Method::Linear: return f;
    case Method::EaseIn: return 1.0f - std::sin(0.5f * kPi * (1.0f - f));
    case Method::EaseOut: return std::sin(0.5f * kPi * f);
    case Method::EaseInOut: return f - std::sin(2.0f * kPi * f) / (2.0f * kPi);
    case Method::BounceIn: return 1.0f - BounceOut(1.0f - f);
    case Method::BounceOut: return BounceOut(f);
    case Method::BackIn: return f * f * ((s + 1.0f) * f - s);
    case Method::BackOut: {
      const float g = f - 1.0f;
      return g * g * ((s + 1.0f) * g + s) + 1.0f;
    }
  }
  return f;
}

// Takes the speed from duration on each call and just the sign from amountPerDelta_, so a duration
// changed during play takes effect at the next step. A zero duration gives 1000 per second: a
// 0.016 s frame then steps 16, well past the end.
float UITweener::AmountPerDelta() const {
  const float speed = duration > 0.0f ? 1.0f / duration : 1000.0f;
  return amountPerDelta_ < 0.0f ? -speed : speed;
}

void UITweener::Play(bool forward) {
  amountPerDelta_ = std::abs(AmountPerDelta()) * (forward ? 1.0f : -1.0f);
  SetEnabled(true);
}

void UITweener::ResetToBeginning() {
  started_ = false;
  waited_ = 0.0f;
  factor_ = amountPerDelta_ < 0.0f ? 1.0f : 0.0f;
  Sample(factor_, false);
}

void UITweener::PlayForwardFromStart() {
  amountPerDelta_ = std::abs(AmountPerDelta());
  ResetToBeginning();
  Play(true);
}

void UITweener::PlayReverseFromEnd() {
  amountPerDelta_ = -std::abs(AmountPerDelta());
  ResetToBeginning();
  Play(false);
}

void UITweener::Toggle() {
  amountPerDelta_ = -amountPerDelta_;
  SetEnabled(true);
}

void UITweener::Sample(float factor, bool isFinished) {
  float v = Ease(method, std::clamp(factor, 0.0f, 1.0f));
  if (animationCurve) v = animationCurve->Evaluate(v);
  OnUpdate(v, isFinished);
}

void UITweener::Update() {
  const float dt = ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  if (!started_) {
    started_ = true;
    waited_ = 0.0f;
    // The first update samples the start without advancing, so a tween enabled this frame
    // shows its first value at once.
    if (delay <= 0.0f) {
      Sample(factor_, false);
      return;
    }
  }
  // The update that crosses the delay also moves the factor by its whole dt.
  if (waited_ < delay) {
    waited_ += dt;
    if (waited_ < delay) return;
  }
  const float step = AmountPerDelta() * dt;
  factor_ += step;
  if (style == Style::Loop) {
    if (factor_ > 1.0f) factor_ -= std::floor(factor_);
    if (factor_ < 0.0f) factor_ -= std::floor(factor_);
  } else if (style == Style::PingPong) {
    if (factor_ > 1.0f) {
      // Reflects the overshoot: 1.25 becomes 0.75 and the direction flips.
      factor_ = 1.0f - (factor_ - std::floor(factor_));
      amountPerDelta_ = -amountPerDelta_;
    } else if (factor_ < 0.0f) {
      factor_ = -factor_;
      factor_ -= std::floor(factor_);
      amountPerDelta_ = -amountPerDelta_;
    }
  }
  const bool atEnd = amountPerDelta_ >= 0.0f ? factor_ >= 1.0f : factor_ <= 0.0f;
  if (style == Style::Once && (duration <= 0.0f || atEnd)) {
    factor_ = std::clamp(factor_, 0.0f, 1.0f);
    Sample(factor_, true);
    // Clearing started_ makes the next play wait out the delay again. Disabling comes before
    // onFinished, so a handler may restart the tween without it being switched off afterwards.
    started_ = false;
    SetEnabled(false);
    onFinished.Invoke();
    return;
  }
  Sample(factor_, false);
}

}  // namespace engine::ui
