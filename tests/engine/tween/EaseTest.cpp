/*
 * Checks the easing curves: the endpoints and clamping for every curve listed, then a few exact
 * values and the overshoot of the back eases. The first group is one parameterised test run over a
 * table, and the curve's name is used both in failure messages and as the test's suffix.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EvaluateEase;

namespace {

// A curve gets the endpoint checks only if it is listed here, so a new Ease has to be added by
// hand.
constexpr Ease kAll[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

class EveryEase : public ::testing::TestWithParam<Ease> {};

TEST_P(EveryEase, StartsAtZeroEndsAtOneAndClampsTime) {
  const Ease ease = GetParam();
  EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f) << engine::EaseName(ease);
  // Compared exactly, because a finished tween should land on its target value and not merely near
  // it.
  EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f) << engine::EaseName(ease);
  EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f) << engine::EaseName(ease);
  EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f) << engine::EaseName(ease);
  // Close to the ends the curve is close to the end values (no jump at either end).
  EXPECT_NEAR(EvaluateEase(ease, 1e-5f), 0.0f, 0.01f) << engine::EaseName(ease);
  // The tolerance leaves room for curves that are very steep at an end: the usual circular
  // ease-in, 1 - sqrt(1 - t * t), is still about 0.0045 short of 1 here.
  EXPECT_NEAR(EvaluateEase(ease, 1.0f - 1e-5f), 1.0f, 0.01f) << engine::EaseName(ease);
}

INSTANTIATE_TEST_SUITE_P(Ease, EveryEase, ::testing::ValuesIn(kAll), [](const ::testing::TestParamInfo<Ease>& p) {
  // The test framework needs these suffixes to be unique and made of letters, digits or
  // underscores, so EaseName must return such names.
  return std::string(engine::EaseName(p.param));
});

TEST(Ease, KnownValuesInBetween) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The mirrored pairs can be checked against each other: InBounce at 0.5 is 1 - OutBounce(0.5) =
  // 1 - 0.765625 = 0.234375. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},          {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InSine, 0.5f, 0.29289f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // the first landing touches the target
      {Ease::OutBounce, 0.5f, 0.765625f},    {Ease::InBounce, 0.5f, 0.234375f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4f) << engine::EaseName(c.ease) << " at " << c.t;
}

// Only time is clamped, not the result, so code that blends with an eased value must cope with
// factors below 0 and above 1.
TEST(Ease, BackEasesOvershootOnTheirSide) {
  EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0.0f);   // pulls back before leaving
  EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8f), 1.0f);  // passes the target, then settles
}

}  // namespace
