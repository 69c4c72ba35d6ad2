/*
 * Advances mFactor each frame and turns it into an angle for the flagged axes. StepAnimationFactor
 * does the stepping according to mCurStyle, and its false result ends the swing.
 */
#include "game/presentation/RotationAngleAnima.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "game/presentation/PosAnima.h"

void RotationAngleAnima::Awake() {
  if (!mTrans) mTrans = &transform();
  StartAnimation = true;
}

void RotationAngleAnima::Update() {
  Step(engine::Time::DeltaTime());
}

void RotationAngleAnima::Step(float deltaTime) {
  if (!StartAnimation || !mTrans) return;
  if (!StepAnimationFactor(mCurStyle, mFactor, Speed, deltaTime)) StartAnimation = false;
  // Factor 0 is one end and 1 the other: with MaxAngle 10, 0.25 gives -5 degrees. The step that
  // ends the swing still sets its angle.
  valueangle = engine::math::Lerp(-MaxAngle, MaxAngle, mFactor);
  // Each flagged axis in turn: the local angles with that axis replaced, set as the world rotation.
  if (IsX) {
    engine::Vec3 e = mTrans->LocalEulerAngles();
    e.x = valueangle;
    mTrans->SetEulerAngles(e);
  }
  if (IsY) {
    engine::Vec3 e = mTrans->LocalEulerAngles();
    e.y = valueangle;
    mTrans->SetEulerAngles(e);
  }
  if (IsZ) {
    engine::Vec3 e = mTrans->LocalEulerAngles();
    e.z = valueangle;
    mTrans->SetEulerAngles(e);
  }
}
