/*
 * Plays tweens on small scene objects and checks what they write to the transform, the widget or
 * the panel. A test usually sets from, to and duration, starts the tween, steps whole frames and
 * then reads the target back; two tests skip the frames and call ResetToBeginning or Sample
 * directly. The frame counts rest on a step of one sixtieth of a second, plus one opening frame
 * that only shows the start value, so N frames move a tween by N − 1 steps.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/UITweens.h"

namespace uitest {
namespace {

class TweenTest : public UITest {
 protected:
  GameObject* Target() {
    GameObject* o = GameObject::Create("target", rootObject);
    o->AddComponent<UIWidget>();
    return o;
  }
};

TEST_F(TweenTest, ForwardReachesTheEndOnceAndDisablesItself) {
  GameObject* o = Target();
  auto* t = o->AddComponent<TweenPosition>();
  t->from = {0, 0, 0};
  t->to = {100, 0, 0};
  t->duration = 0.5f;
  int finished = 0;
  t->onFinished.Add([&] { ++finished; });
  t->PlayForwardFromStart();
  Frames(16);  // first frame shows the start; 15 more frames are 0.25 s
  EXPECT_NEAR(o->transform().LocalPosition().x, 50.0f, 0.5f);
  EXPECT_EQ(finished, 0);
  // That makes 35 steps, about 0.58 s, which is past the duration of 0.5 s, so the value must sit
  // exactly on the end.
  Frames(20);
  EXPECT_FLOAT_EQ(o->transform().LocalPosition().x, 100.0f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(t->Enabled());
  // Frames after the end must neither move the tween nor call the listener again.
  Frames(5);
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, ReverseFromTheEndReturnsToTheStartAndReportsItsDirection) {
  GameObject* o = Target();
  auto* t = o->AddComponent<TweenAlpha>();
  t->from = 0.0f;
  t->to = 1.0f;
  t->duration = 0.2f;
  int reverseEnds = 0;
  t->onFinished.Add([&] {
    // The direction is read inside the callback, so the tween must still report reverse at the
    // moment it finishes.
    if (t->Direction() < 0) ++reverseEnds;
  });
  t->PlayReverseFromEnd();
  EXPECT_FLOAT_EQ(o->GetComponent<UIWidget>()->Alpha(), 1.0f);  // reset shows the end at once
  Frames(20);
  EXPECT_FLOAT_EQ(o->GetComponent<UIWidget>()->Alpha(), 0.0f);
  EXPECT_EQ(reverseEnds, 1);
}

TEST_F(TweenTest, AlphaPrefersThePanelOfItsObject) {
  // This object carries both a panel and a widget. The tween may write to the panel only, so the
  // widget must keep its full alpha of 1.
  GameObject* o = Panel("dialog", 3);
  o->AddComponent<UIWidget>();
  auto* t = o->AddComponent<TweenAlpha>();
  t->from = 1.0f;
  t->to = 0.25f;
  t->duration = 0.1f;
  t->PlayForwardFromStart();
  Frames(10);
  EXPECT_FLOAT_EQ(o->GetComponent<UIPanel>()->alpha, 0.25f);
  EXPECT_FLOAT_EQ(o->GetComponent<UIWidget>()->Alpha(), 1.0f);
}

TEST_F(TweenTest, ScaledTimeFreezesAtTimeScaleZeroUnscaledDoesNot) {
  GameObject* a = Target();
  GameObject* b = Target();
  auto* scaled = a->AddComponent<TweenScale>();
  auto* real = b->AddComponent<TweenScale>();
  for (TweenScale* t : {scaled, real}) {
    t->from = Vec3(1.0f);
    t->to = Vec3(2.0f);
    t->duration = 0.5f;
  }
  scaled->ignoreTimeScale = false;
  real->ignoreTimeScale = true;
  Time::SetTimeScale(0.0f);
  scaled->PlayForwardFromStart();
  real->PlayForwardFromStart();
  // 60 frames are a full second of real time, twice the duration. The unscaled tween ends, while
  // the scaled one gets no time at all and stays at its start.
  Frames(60);
  EXPECT_FLOAT_EQ(a->transform().LocalScale().x, 1.0f);
  EXPECT_TRUE(scaled->Enabled());  // still waiting, not finished
  EXPECT_FLOAT_EQ(b->transform().LocalScale().x, 2.0f);
  Time::SetTimeScale(1.0f);
  Frames(40);
  EXPECT_FLOAT_EQ(a->transform().LocalScale().x, 2.0f);
}

TEST_F(TweenTest, DelayWaitsBeforeMoving) {
  GameObject* o = Target();
  auto* t = o->AddComponent<TweenRotation>();
  t->to = {0, 0, 90};
  t->duration = 0.1f;
  t->delay = 0.5f;
  t->PlayForwardFromStart();
  // 25 frames are about 0.4 s, still inside the delay. The next 20 bring the total to about 0.73
  // s, past delay plus duration, 0.6 s.
  Frames(25);
  EXPECT_NEAR(o->transform().LocalEulerAngles().z, 0.0f, 1e-3f);
  Frames(20);
  EXPECT_NEAR(o->transform().LocalEulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(TweenTest, ResetToBeginningShowsTheStartOfTheCurrentDirection) {
  GameObject* o = Target();
  auto* t = o->AddComponent<TweenColor>();
  t->from = {1, 0, 0, 1};
  t->to = {0, 0, 1, 1};
  t->SetEnabled(false);
  // No frame runs in this test, so the colour has to be written by the calls themselves. Playing
  // backwards begins at the to colour, blue, and playing forwards at the from colour, red.
  t->Play(false);
  t->ResetToBeginning();
  EXPECT_EQ(o->GetComponent<UIWidget>()->color, Vec4(0, 0, 1, 1));
  t->Play(true);
  t->ResetToBeginning();
  EXPECT_EQ(o->GetComponent<UIWidget>()->color, Vec4(1, 0, 0, 1));
}

TEST_F(TweenTest, ToggleMidwayTurnsBackFromWhereItIs) {
  GameObject* o = Target();
  auto* t = o->AddComponent<TweenPosition>();
  t->to = {100, 0, 0};
  t->duration = 1.0f;
  t->PlayForwardFromStart();
  // One opening frame and 30 steps make 0.5 s of a 1 s tween, so x is near 50. Going back from
  // there needs about 0.5 s, which the 70 frames after the toggle cover.
  Frames(31);
  const float mid = o->transform().LocalPosition().x;
  EXPECT_NEAR(mid, 50.0f, 1.0f);
  t->Toggle();
  Frames(10);
  EXPECT_LT(o->transform().LocalPosition().x, mid);
  Frames(60);
  EXPECT_FLOAT_EQ(o->transform().LocalPosition().x, 0.0f);
}

TEST_F(TweenTest, LoopAndPingPongKeepPlaying) {
  GameObject* o = Target();
  auto* t = o->AddComponent<TweenPosition>();
  t->to = {100, 0, 0};
  t->duration = 0.5f;
  t->style = UITweener::Style::PingPong;
  int finished = 0;
  t->onFinished.Add([&] { ++finished; });
  t->PlayForwardFromStart();
  Frames(46);  // 0.75 s: past the end and a quarter of the way back
  EXPECT_NEAR(o->transform().LocalPosition().x, 50.0f, 1.0f);
  EXPECT_EQ(t->Direction(), -1);
  // Turning round at an end does not count as finishing, so the listener stays silent.
  EXPECT_EQ(finished, 0);
  t->style = UITweener::Style::Loop;
  EXPECT_TRUE(t->Enabled());
}

TEST_F(TweenTest, EasingsAndCurvesShapeTheValue) {
  // (method, factor, expected)
  struct Case {
    UITweener::Method method;
    float f;
    float v;
  };
  // EaseOut at one half is the sine of 45 degrees, 0.7071, and EaseIn is its mirror, 1 − 0.7071 =
  // 0.2929. The bounces are checked only at an end point.
  const Case cases[] = {
      {UITweener::Method::Linear, 0.25f, 0.25f},      {UITweener::Method::EaseOut, 0.5f, 0.70710677f},
      {UITweener::Method::EaseIn, 0.5f, 0.29289323f}, {UITweener::Method::BounceOut, 1.0f, 1.0f},
      {UITweener::Method::BounceIn, 0.0f, 0.0f},      {UITweener::Method::EaseInOut, 0.5f, 0.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(UITweener::Ease(c.method, c.f), c.v, 1e-5f) << c.f;
  // BackOut overshoots before settling; the tween passes the overshoot through.
  EXPECT_GT(UITweener::Ease(UITweener::Method::BackOut, 0.7f), 1.0f);

  GameObject* o = Target();
  auto* t = o->AddComponent<TweenScale>();
  t->from = Vec3(0.0f);
  t->to = Vec3(1.0f);
  t->animationCurve = AnimationCurve::Linear(0, 0, 1, 2);  // a pop to twice the size
  t->SetEnabled(false);
  // The curve gives 1 at time 0.5, which puts the scale at the to value. Without the curve the
  // scale would be 0.5.
  t->Sample(0.5f, false);
  EXPECT_FLOAT_EQ(o->transform().LocalScale().x, 1.0f);
}

TEST_F(TweenTest, BeginTweenAddsAndPlays) {
  GameObject* o = Target();
  auto* t = BeginTween<TweenPosition>(*o, 0.1f);
  // The target is set after the tween has started, which works because the tween reads it in later
  // frames.
  t->to = {10, 0, 0};
  Frames(12);
  EXPECT_FLOAT_EQ(o->transform().LocalPosition().x, 10.0f);
  // A second call on the same object returns the component already there instead of adding
  // another.
  EXPECT_EQ(BeginTween<TweenPosition>(*o, 0.1f), t);
}

}  // namespace
}  // namespace uitest
