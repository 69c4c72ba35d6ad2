/*
 * Rotates the transform by Speed times the frame time, rebuilding the three quaternions only when
 * that angle changes.
 */
#include "game/presentation/RotationAnima.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

void RotationAnima::Awake() {
  if (!mTrans) mTrans = &transform();
  // IsWorldSpace is read only here, so changing it later has no effect.
  RotSpace = IsWorldSpace ? Space::World : Space::Self;
}

void RotationAnima::Update() {
  Step(engine::Time::DeltaTime());
}

void RotationAnima::Step(float deltaTime) {
  if (!mTrans) return;
  const float angle = Speed * deltaTime;
  const bool world = RotSpace == Space::World;
  // NaN is unequal to everything, so the first step always fills turn_.
  if (angle != lastAngle_) {
    lastAngle_ = angle;
    turn_[0] = engine::math::Euler({angle, 0.0f, 0.0f});
    turn_[1] = engine::math::Euler({0.0f, angle, 0.0f});
    turn_[2] = engine::math::Euler({0.0f, 0.0f, angle});
  }
  if (IsX) mTrans->Rotate(turn_[0], world);
  if (IsY) mTrans->Rotate(turn_[1], world);
  if (IsZ) mTrans->Rotate(turn_[2], world);
}
