/*
 * Checks a keyframe curve: its value between keys, its behaviour before the first and after the
 * last key, and the editing of its keys. Evaluate blends neighbouring keys with a cubic shaped by
 * their tangents, and the wrap modes first map a time outside the keys back into their range.
 * Edits keep the keys sorted with one key per time, so an index can change after each edit.
 */
#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
  AnimationCurve empty;
  // Without keys the value is 0; a single key gives its value at any time, before it or after.
  EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
  AnimationCurve one({Keyframe(1.0f, 3.0f)});
  EXPECT_EQ(one.Evaluate(-10.0f), 3.0f);
  EXPECT_EQ(one.Evaluate(10.0f), 3.0f);
}

TEST(AnimationCurve, LinearPassesThroughStraightLine) {
  AnimationCurve c = AnimationCurve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
  // The slope is (6 - 2) / (3 - 1) = 2, so time 1.5 gives 3.
  for (float t : {1.0f, 1.5f, 2.0f, 2.7f, 3.0f}) EXPECT_NEAR(c.Evaluate(t), 2.0f + 2.0f * (t - 1.0f), 1e-5f) << t;
}

TEST(AnimationCurve, EaseInOutIsFlatAtEndsAndSymmetric) {
  AnimationCurve c = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  // Flat tangents at both ends make the cubic 3t² - 2t³: 0.5 at the middle, and 0.0075 - 0.00025 =
  // 0.00725 at time 0.05.
  EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(0.25f) + c.Evaluate(0.75f), 1.0f, 1e-5f);
  // Slow at the ends: the first 5% of the time covers far less than 5% of the way.
  EXPECT_LT(c.Evaluate(0.05f), 0.01f);
  // The mirror of the start: 1 - 0.00725 = 0.99275.
  EXPECT_GT(c.Evaluate(0.95f), 0.99f);
}

TEST(AnimationCurve, HermiteUsesTangents) {
  // Value 0 at both ends, rising slope out of the first key: the curve bulges above zero.
  AnimationCurve c({Keyframe(0.0f, 0.0f, 0.0f, 4.0f), Keyframe(1.0f, 0.0f, -4.0f, 0.0f)});
  EXPECT_NEAR(c.Evaluate(0.5f), 1.0f, 1e-5f);  // h10(0.5)*4 - h11(0.5)*4 = 0.5 + 0.5
  EXPECT_NEAR(c.Evaluate(0.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(c.Evaluate(1.0f), 0.0f, 1e-6f);
}

TEST(AnimationCurve, InfiniteTangentHoldsValueUntilNextKey) {
  // The fourth argument is the tangent leaving the key. An infinite one turns the span into a
  // step: still 1 at 0.99, and 5 exactly at the next key.
  AnimationCurve c({Keyframe(0.0f, 1.0f, 0.0f, INFINITY), Keyframe(1.0f, 5.0f)});
  EXPECT_EQ(c.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
}

// One time outside or at odds with the range, the mode on each side, and the value the curve must
// give.
struct WrapCase {
  WrapMode pre, post;
  float t;
  float expected;
};

class AnimationCurveWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(AnimationCurveWrap, MapsOutsideTimes) {
  const WrapCase& w = GetParam();
  AnimationCurve c = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 2.0f);  // value = t - 1 on [1, 3]
  c.preWrapMode = w.pre;
  c.postWrapMode = w.post;
  // The range is 2 long, so Loop repeats every 2 and PingPong every 4. Loop at 7.25 is 6.25 past
  // the start, which leaves 0.25. PingPong at 3.5 turns back at 3 to time 2.5 and gives 1.5; at -2
  // it lies 3 before the start, which folds to time 2 and gives 1.
  EXPECT_NEAR(c.Evaluate(w.t), w.expected, 1e-5f)
      << "pre " << engine::WrapModeName(w.pre) << " post " << engine::WrapModeName(w.post) << " t " << w.t;
}

INSTANTIATE_TEST_SUITE_P(Modes, AnimationCurveWrap,
                         ::testing::Values(WrapCase{WrapMode::Clamp, WrapMode::Clamp, -5.0f, 0.0f},
                                           WrapCase{WrapMode::Clamp, WrapMode::Clamp, 9.0f, 2.0f},
                                           WrapCase{WrapMode::Clamp, WrapMode::Loop, 3.5f, 0.5f},
                                           WrapCase{WrapMode::Clamp, WrapMode::Loop, 7.25f, 0.25f},
                                           WrapCase{WrapMode::Loop, WrapMode::Clamp, 0.5f, 1.5f},
                                           WrapCase{WrapMode::Loop, WrapMode::Clamp, -1.0f, 0.0f},
                                           WrapCase{WrapMode::Clamp, WrapMode::PingPong, 3.5f, 1.5f},
                                           WrapCase{WrapMode::Clamp, WrapMode::PingPong, 5.5f, 0.5f},
                                           WrapCase{WrapMode::PingPong, WrapMode::Clamp, 0.5f, 0.5f},
                                           WrapCase{WrapMode::PingPong, WrapMode::Clamp, -2.0f, 1.0f},
                                           // Pre mode alone applies before the start, post mode alone after the end.
                                           WrapCase{WrapMode::Loop, WrapMode::Clamp, 4.0f, 2.0f},
                                           WrapCase{WrapMode::Clamp, WrapMode::Loop, 0.0f, 0.0f}));

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRejectsDuplicates) {
  AnimationCurve c;
  // AddKey returns the index where the key lands. Time 0 goes in front of time 2 and so gets 0 as
  // well, time 1 goes between them, and a taken time gives -1 and leaves the value 5 in place.
  EXPECT_EQ(c.AddKey(Keyframe(2.0f, 1.0f)), 0);
  EXPECT_EQ(c.AddKey(Keyframe(0.0f, 0.0f)), 0);
  EXPECT_EQ(c.AddKey(Keyframe(1.0f, 5.0f)), 1);
  EXPECT_EQ(c.AddKey(Keyframe(1.0f, 9.0f)), -1);
  ASSERT_EQ(c.Length(), 3);
  EXPECT_EQ(c.Keys()[0].time, 0.0f);
  EXPECT_EQ(c.Keys()[1].value, 5.0f);
  EXPECT_EQ(c.Keys()[2].time, 2.0f);
}

TEST(AnimationCurve, ConstructorSortsAndDropsKeysAtTheSameTime) {
  AnimationCurve c({Keyframe(1.0f, 1.0f), Keyframe(0.0f, 0.0f), Keyframe(1.0f, 7.0f)});
  ASSERT_EQ(c.Length(), 2);
  // Of two keys at time 1 the one listed first stays: its value is 1, not 7.
  EXPECT_EQ(c.Keys()[1].value, 1.0f);
}

TEST(AnimationCurve, MoveAndRemoveKeys) {
  AnimationCurve c({Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f), Keyframe(2.0f, 0.0f)});
  // The key moves past both others, leaving times 1, 2 and 3. The result is its new index, and
  // index 0 now means another key.
  EXPECT_EQ(c.MoveKey(0, Keyframe(3.0f, 4.0f)), 2);
  EXPECT_EQ(c.Keys()[0].time, 1.0f);
  EXPECT_EQ(c.MoveKey(0, Keyframe(2.0f, 9.0f)), -1);  // time taken: nothing changes
  EXPECT_EQ(c.Keys()[0].time, 1.0f);
  // There is no key 7; the answer is -1, the same as for a taken time.
  EXPECT_EQ(c.MoveKey(7, Keyframe(5.0f, 0.0f)), -1);
  EXPECT_TRUE(c.RemoveKey(1));
  EXPECT_FALSE(c.RemoveKey(5));
  EXPECT_EQ(c.Length(), 2);
}

TEST(AnimationCurve, SmoothTangentsFollowTheRiseAndStayFlatAtPeaks) {
  AnimationCurve rise;
  rise.AddKey(0.0f, 0.0f);
  rise.AddKey(2.0f, 2.0f);
  // Added last but placed in the middle, so its tangents must come from the neighbours it has
  // after sorting: slope 1 on both sides.
  rise.AddKey(1.0f, 1.0f);
  EXPECT_NEAR(rise.Keys()[1].inTangent, 1.0f, 1e-5f);
  EXPECT_NEAR(rise.Keys()[1].outTangent, 1.0f, 1e-5f);
  EXPECT_EQ(rise.Keys()[0].outTangent, 0.0f);

  AnimationCurve peak;
  peak.AddKey(0.0f, 0.0f);
  peak.AddKey(1.0f, 1.0f);
  peak.AddKey(2.0f, 0.0f);
  // The slopes on either side are 1 and -1, so the top is flat. A tilt there would lift the curve
  // above 1 on one side of the key.
  EXPECT_EQ(peak.Keys()[1].outTangent, 0.0f);
  // No overshoot past the peak value anywhere between keys.
  for (float t = 0.0f; t <= 2.0f; t += 0.05f) EXPECT_LE(peak.Evaluate(t), 1.0f + 1e-5f) << t;
}
