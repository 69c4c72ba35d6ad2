/*
 * Pins down the rotation conventions and the scalar helpers of the math code. Rotations are mostly
 * judged by what they do to a vector, because different angles or quaternions can describe the
 * same turn. The exception is the test of Euler's kept answers, which compares the quaternions bit
 * by bit.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Math.h"

using namespace engine;

namespace {
void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}
}  // namespace

// The world's handedness, pinned down: what each positive rotation does to the axes.
TEST(Math, AxisConventions) {
  struct Case {
    Vec3 euler;
    Vec3 input;
    Vec3 expected;
    const char* what;
  } cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}, "positive yaw turns forward to the right"},
      {{30, 0, 0}, {0, 0, 1}, {0, -0.5f, 0.8660254f}, "positive pitch turns forward downwards"},
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}, "positive roll turns right to up"},
      {{0, -22, 0}, {0, 0, 1}, {-0.3746066f, 0, 0.9271839f}, "negative yaw turns to the left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(math::Euler(c.euler) * c.input, c.expected);
  }
}

TEST(Math, EulerAppliesRollThenPitchThenYaw) {
  // The rightmost factor acts on the vector first: 10 degrees of roll, then 20 of pitch, then 40
  // of yaw.
  const Quat composed =
      math::AngleAxis(40, {0, 1, 0}) * math::AngleAxis(20, {1, 0, 0}) * math::AngleAxis(10, {0, 0, 1});
  const Vec3 v(0.3f, -0.2f, 0.9f);
  ExpectNear(math::Euler(20, 40, 10) * v, composed * v);
}

// Euler keeps its last few answers: a question asked again, or among more questions than it keeps,
// gets exactly what composing the three turns gives.
TEST(Math, EulerAnswersExactlyWhetherAskedBeforeOrNot) {
  // The reference composes the turns with glm on every call, so it shares none of the answers that
  // Euler keeps.
  auto direct = [](Vec3 d) {
    return glm::angleAxis(d.y * math::Deg2Rad, Vec3(0, 1, 0)) * glm::angleAxis(d.x * math::Deg2Rad, Vec3(1, 0, 0)) *
           glm::angleAxis(d.z * math::Deg2Rad, Vec3(0, 0, 1));
  };
  // 0 and -0.0f compare equal as floats but can give quaternions whose zeros differ in sign, so a
  // kept answer looked up by plain equality would be wrong here. Repeats such as {0, 2, 0} stand
  // both close together and far apart.
  const Vec3 questions[] = {{0, 2, 0},          {0, -0.0f, 0}, {0, 0, 0},   {0, 2, 0},     {30, 45, 60},
                            {0, 0.6666667f, 0}, {1, 2, 3},     {0, 2, 0},   {-0.0f, 0, 0}, {0, 0, 0},
                            {30, 45, 60},       {90, 0, 0},    {0, 0, 180}, {1, 2, 3},     {0, 0.6666667f, 0}};
  // Later rounds ask everything again, after the other questions have had the chance to push an
  // answer out.
  for (int round = 0; round < 3; ++round)
    for (const Vec3& d : questions) {
      const Quat got = math::Euler(d), want = direct(d);
      // Comparing bytes also tells 0 from -0.0f, which an ordinary comparison would let through.
      EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << d.x << " " << d.y << " " << d.z;
    }
}

TEST(Math, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 45, 5}, {80, 270, 120}, {0, 180, 0}};
  for (Vec3 e : cases) {
    const Quat q = math::Euler(e);
    // The angles that come back may differ from those put in, so the rotations are rebuilt and
    // compared on a test vector.
    const Quat back = math::Euler(math::EulerAngles(q));
    const Vec3 v(0.1f, 0.7f, -0.4f);
    ExpectNear(back * v, q * v);
  }
  // These angles are well away from straight up or down, so the same three numbers can be expected
  // back, within a looser tolerance.
  ExpectNear(math::EulerAngles(math::Euler(10, 20, 30)), {10, 20, 30}, 1e-3f);
}

TEST(Math, LookRotationPointsForwardAlongTheDirectionWithUpKept) {
  // The direction has length √2, so this also shows that it need not be normalised by the caller.
  const Quat q = math::LookRotation({1, 0, 1});
  ExpectNear(q * Vec3(0, 0, 1), glm::normalize(Vec3(1, 0, 1)));
  ExpectNear(q * Vec3(0, 1, 0), {0, 1, 0});
  // Straight up has no unique answer, but it must still point forward there.
  ExpectNear(math::LookRotation({0, 1, 0}) * Vec3(0, 0, 1), {0, 1, 0});
}

TEST(Math, FromToRotationTurnsOneDirectionIntoAnother) {
  // The vector is twice as long as the direction given, and the turn must keep its length.
  ExpectNear(math::FromToRotation({0, 0, 1}, {0, 1, 0}) * Vec3(0, 0, 2), {0, 2, 0});
  ExpectNear(math::FromToRotation({1, 0, 0}, {1, 0, 0}) * Vec3(1, 2, 3), {1, 2, 3});
}

TEST(Math, ScalarHelpers) {
  // The short way from 350 to 10 passes through 360, giving +20 and not -340; the reverse gives
  // -20.
  EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(math::Repeat(-1, 3), 2);
  // 3 is one past the peak at 2, so the value has come back down to 1.
  EXPECT_FLOAT_EQ(math::PingPong(3, 2), 1);
  // A fraction of 2 is held to 1, so the result stops at the upper end instead of reaching 20.
  EXPECT_FLOAT_EQ(math::Lerp(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(math::InverseLerp(2, 4, 3), 0.5f);
  EXPECT_FLOAT_EQ(math::MoveTowards(0, 10, 3), 3);
  // Turning from forward to right about the up axis is positive, the same sense as positive yaw.
  EXPECT_FLOAT_EQ(math::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90);
}
