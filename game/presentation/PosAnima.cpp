/*
 * Slides an object between its starting local position and an offset from it, driven by a factor
 * that normally runs from 0 to 1. Awake records the start, then each Update advances the factor
 * through StepAnimationFactor, which RotationAngleAnima's style is also built for, and writes the
 * position.
 */
#include "game/presentation/PosAnima.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "game/presentation/RotationAngleAnima.h"

template <class StyleT>
bool StepAnimationFactor(StyleT style, float& factor, float& speed, float deltaTime) {
  factor += speed * deltaTime;
  const float frac = factor - std::floor(factor);
  switch (style) {
    case StyleT::PingPong:
      if (factor > 1.0f) {
        // Reflects the overshoot: 0.95 plus a step of 0.1 gives 1.05, which becomes 0.95 with the
        // speed reversed.
        factor = 1.0f - frac;
        speed = -speed;
      } else if (factor < 0.0f) {
        factor = -factor;
        speed = -speed;
      }
      return true;
    case StyleT::Loop:
      speed = std::fabs(speed);
      if (factor > 1.0f) factor = frac;
      return true;
    case StyleT::Once:
      speed = std::fabs(speed);
      if (factor >= 1.0f) {
        factor = 0.0f;
        return false;
      }
      return true;
  }
  return true;
}

// The template's body lives in this source file, so each style type used elsewhere needs its own
// instantiation here.
template bool StepAnimationFactor<PosAnima::Style>(PosAnima::Style, float&, float&, float);
template bool StepAnimationFactor<RotationAngleAnima::Style>(RotationAngleAnima::Style, float&, float&, float);

void PosAnima::Awake() {
  if (!mTrans) mTrans = &transform();
  StartPos = mTrans->LocalPosition();
  StartAnimation = true;
}

void PosAnima::Update() {
  Step(engine::Time::DeltaTime());
}

void PosAnima::Step(float deltaTime) {
  if (!StartAnimation || !mTrans) return;
  // A finished Once pass has its factor back at 0, so this last step puts the object at StartPos.
  if (!StepAnimationFactor(mCurStyle, mFactor, Speed, deltaTime)) StartAnimation = false;
  valueoffset = engine::math::Lerp(0.0f, Maxoffset, mFactor);
  engine::Vec3 p = mTrans->LocalPosition();
  if (IsX) p.x = StartPos.x + valueoffset;
  if (IsY) p.y = StartPos.y + valueoffset;
  if (IsZ) p.z = StartPos.z + valueoffset;
  mTrans->SetLocalPosition(p);
}
