// The simple motion components: the factor steps of PosAnima and RotationAngleAnima by style,
// their outputs, RotationAnima's spin and xuanzhuan's turn per frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/PosAnima.h"
#include "game/presentation/RotationAngleAnima.h"
#include "game/presentation/RotationAnima.h"
#include "game/presentation/xuanzhuan.h"
#include "tests/support/RuntimeTest.h"

namespace {

using engine::Vec3;

class Motion : public RuntimeTest {
 protected:
  template <class T>
  T* Make(Vec3 position = Vec3(0.0f)) {
    engine::GameObject* object = engine::GameObject::Create("moving");
    // Placed before the component is added, because PosAnima takes its start point from the object
    // and adds its offsets to that.
    object->transform().SetLocalPosition(position);
    return object->AddComponent<T>();
  }
};

// Each step adds 0.3 · 2 = 0.6. From 0.6 the factor reaches 1.2 and folds to 0.8 with the speed
// turned to -2; from 0.2 it reaches -0.4 and folds to 0.4 with the speed back at 2.
TEST_F(Motion, PingPongFoldsTheFactorAndTurnsTheSpeed) {
  auto* anim = Make<PosAnima>();
  anim->mCurStyle = PosAnima::Style::PingPong;
  anim->Speed = 2.0f;
  struct Step {
    float factor, speed;
  } steps[] = {{0.6f, 2.0f}, {0.8f, -2.0f}, {0.2f, -2.0f}, {0.4f, 2.0f}};
  for (const Step& s : steps) {
    anim->Step(0.3f);
    EXPECT_NEAR(anim->mFactor, s.factor, 1e-5f);
    EXPECT_FLOAT_EQ(anim->Speed, s.speed);
  }
}

TEST_F(Motion, OnceRunsOnePassAndStopsAtTheStart) {
  auto* anim = Make<PosAnima>({1, 2, 3});
  anim->mCurStyle = PosAnima::Style::Once;
  anim->IsX = false;
  anim->IsY = true;
  anim->Speed = 0.5f;
  anim->Maxoffset = 4.0f;
  anim->Step(1.0f);
  EXPECT_NEAR(anim->transform().LocalPosition().y, 4.0f, 1e-5f);  // half way: 2 + 2
  // The factor is now 0.75. The next step brings it to 1, which ends the pass, clears
  // StartAnimation and puts the object back at its start.
  anim->Step(0.5f);
  EXPECT_TRUE(anim->StartAnimation);
  anim->Step(0.5f);
  EXPECT_FALSE(anim->StartAnimation);
  EXPECT_EQ(anim->transform().LocalPosition(), Vec3(1, 2, 3));
  anim->Step(0.5f);  // stopped
  EXPECT_EQ(anim->mFactor, 0.0f);
}

TEST_F(Motion, LoopWrapsAndANegativeSpeedTurnsPositive) {
  for (auto style : {PosAnima::Style::Loop, PosAnima::Style::Once}) {
    auto* anim = Make<PosAnima>();
    anim->mCurStyle = style;
    anim->Speed = -1.0f;
    anim->Maxoffset = 10.0f;
    // The step still uses the old speed, giving -0.25, and only then turns the speed positive, so
    // the next step would climb.
    anim->Step(0.25f);
    EXPECT_FLOAT_EQ(anim->Speed, 1.0f);
    EXPECT_FLOAT_EQ(anim->mFactor, -0.25f);
    EXPECT_FLOAT_EQ(anim->valueoffset, 0.0f);  // the clamped lerp shows a negative factor as 0
  }
  auto* loop = Make<PosAnima>();
  loop->mCurStyle = PosAnima::Style::Loop;
  loop->Speed = 1.0f;
  loop->Step(0.75f);
  // 0.75 + 0.5 = 1.25 wraps to 0.25: the part beyond 1 is kept and not dropped.
  loop->Step(0.5f);
  EXPECT_NEAR(loop->mFactor, 0.25f, 1e-5f);
}

TEST_F(Motion, PosAnimaMovesOnlyTheFlaggedAxesFromTheStart) {
  auto* anim = Make<PosAnima>({1, 2, 3});
  anim->IsX = true;
  anim->IsY = false;
  anim->IsZ = true;
  anim->Maxoffset = 2.0f;
  anim->Speed = 1.0f;
  anim->transform().SetLocalPosition({1, 9, 3});  // moved by something else: kept
  anim->Step(0.5f);
  // Half of the offset of 2 is added to the start values of x and z, giving 2 and 4. The unflagged
  // y keeps the 9 set from outside and doesn't return to 2.
  EXPECT_EQ(anim->transform().LocalPosition(), Vec3(2, 9, 4));
}

TEST_F(Motion, RotationAngleAnimaSwingsBetweenMinusAndPlusMaxAngle) {
  auto* anim = Make<RotationAngleAnima>();
  anim->IsZ = true;
  anim->MaxAngle = 30.0f;
  anim->Speed = 1.0f;
  anim->mCurStyle = RotationAngleAnima::Style::PingPong;
  // A step of no length still writes the output, here the low end of the swing. At 0.75 the angle
  // is -30 + 0.75 · 60 = 15.
  anim->Step(0.0f);
  EXPECT_NEAR(anim->valueangle, -30.0f, 1e-4f);
  anim->Step(0.75f);
  EXPECT_NEAR(anim->valueangle, 15.0f, 1e-4f);
  const engine::Quat expected = engine::math::Euler(Vec3(0, 0, 15));
  EXPECT_NEAR(std::fabs(glm::dot(anim->transform().Rotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(Motion, RotationAnimaSpinsByDegreesPerSecondInItsSpace) {
  auto* self = Make<RotationAnima>();
  self->IsY = true;
  self->Speed = 90.0f;
  self->transform().SetLocalEulerAngles({0, 0, 90});
  self->Step(0.5f);
  // About its own up axis, which the roll has turned to point along −x.
  const engine::Quat selfExpected = engine::math::Euler(Vec3(0, 0, 90)) * engine::math::Euler(Vec3(0, 45, 0));
  EXPECT_NEAR(std::fabs(glm::dot(self->transform().Rotation(), selfExpected)), 1.0f, 1e-5f);

  engine::GameObject* object = nullptr;
  RotationAnima* world = nullptr;
  {
    // The world flag has to be set before the component wakes, because RotSpace, checked below,
    // follows from it.
    engine::BuildScope scope;  // configured before it wakes, as a scene sets it
    object = engine::GameObject::Create("world");
    object->transform().SetLocalEulerAngles({0, 0, 90});
    world = object->AddComponent<RotationAnima>();
    world->IsWorldSpace = true;
    world->IsY = true;
    world->Speed = 90.0f;
  }
  world->Step(0.5f);
  const engine::Quat worldExpected = engine::math::Euler(Vec3(0, 45, 0)) * engine::math::Euler(Vec3(0, 0, 90));
  EXPECT_EQ(world->RotSpace, RotationAnima::Space::World);
  EXPECT_NEAR(std::fabs(glm::dot(object->transform().Rotation(), worldExpected)), 1.0f, 1e-5f);
}

TEST_F(Motion, XuanzhuanTurnsTwoDegreesEveryFrameWhateverItsLength) {
  auto* spin = Make<xuanzhuan>();
  // Three frames of very different lengths each add 2 degrees, 6 in all; a turn scaled by time
  // would differ.
  FrameOf(0.1f);
  FrameOf(0.001f);
  FrameOf(0.02f);
  const engine::Quat expected = engine::math::Euler(Vec3(6, 0, 0));
  EXPECT_NEAR(std::fabs(glm::dot(spin->transform().Rotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(Motion, TheComponentsRunOnTheFramesScaledTime) {
  auto* anim = Make<PosAnima>();
  anim->IsY = true;
  anim->Speed = 1.0f;
  anim->mCurStyle = PosAnima::Style::Loop;
  // Step isn't called by hand here: 15 frames of 1/60 s have to drive the factor to 0.25 through
  // the component's own update.
  Frames(15);
  EXPECT_NEAR(anim->mFactor, 0.25f, 1e-3f);
}

}  // namespace
