/*
 * Drives tweens frame by frame on a live runtime and compares the values they write with
 * worked-out easing results. A test makes a tween on the fixture's object or on a local variable,
 * advances time with Seconds or FrameOf, then reads the value, the handle's state and callback
 * counters. Linear easing is chosen where an exact midpoint matters, since the default curve bends
 * it. Callbacks capture test locals by reference, so those locals must outlive the frames that run
 * the tween.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RuntimeTest.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;

namespace {

class TweenTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    object = GameObject::Create("Target");
  }
  Transform& tr() { return object->transform(); }
  // Runs frames of 1/60 s until `seconds` have passed.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  GameObject* object = nullptr;
};

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Tween::LocalMove(tr(), Vec3(10, 0, 0), 1.0f);
  // Two quarter-second frames reach the middle of the tween only if the first frame after creation
  // already counts its full time.
  FrameOf(0.25f);
  FrameOf(0.25f);
  EXPECT_NEAR(tr().LocalPosition().x, 7.5f, 1e-4f);  // OutQuad(0.5) = 0.75
}

// The eased blend of start and end rounds off (0.1 + (0.3 - 0.1) * 1 is not 0.3f); every easing
// must still land exactly on the target.
class EveryEaseEnds : public TweenTest, public ::testing::WithParamInterface<Ease> {};

TEST_P(EveryEaseEnds, ExactlyOnItsTarget) {
  float value = 0.1f;
  Tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 0.3f, 0.5f).SetEase(GetParam());
  tr().SetLocalPosition(Vec3(0.7f, -1.3f, 2.9f));
  Tween::LocalMove(tr(), Vec3(0.1f, 0.7f, -3.3f), 0.5f).SetEase(GetParam());
  // This runs 36 frames against the 30 the tweens need, so both have passed their end. The
  // comparisons are exact on purpose: a tolerance would hide the rounding.
  Seconds(0.6f);
  EXPECT_EQ(value, 0.3f);
  EXPECT_EQ(tr().LocalPosition(), Vec3(0.1f, 0.7f, -3.3f));
}

// GoogleTest accepts only letters, digits and underscores in parameter names and wants them
// unique, so EaseName has to give such a name for each easing listed here.
INSTANTIATE_TEST_SUITE_P(Tween, EveryEaseEnds,
                         ::testing::Values(Ease::OutBounce, Ease::InBounce, Ease::OutBack, Ease::InBack,
                                           Ease::OutElastic, Ease::OutQuad, Ease::InOutExpo),
                         [](const ::testing::TestParamInfo<Ease>& p) { return std::string(EaseName(p.param)); });

TEST_F(TweenTest, DelayWaitsAndStartValueIsReadWhenItStarts) {
  Tween::LocalMoveX(tr(), 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  Seconds(0.25f);
  EXPECT_EQ(tr().LocalPosition().x, 0.0f);
  tr().SetLocalPosition(Vec3(4, 0, 0));  // moved before the tween starts: it starts from here
  Seconds(0.25f);
  Seconds(0.5f);
  // Halfway from 4 to 10 is 7. One frame moves x by 6 / 60 = 0.1, so the tolerance of 0.02 would
  // expose a single frame lost between the delay and the start.
  EXPECT_NEAR(tr().LocalPosition().x, 7.0f, 0.02f);
  Seconds(0.6f);
  EXPECT_EQ(tr().LocalPosition().x, 10.0f);
}

TEST_F(TweenTest, CompletionCallbackRunsOnceAndAutoKillEndsTheTween) {
  int completed = 0;
  TweenHandle t = Tween::Scale(tr(), 2.0f, 0.2f).OnComplete([&] { ++completed; });
  // The tween needs 12 frames and gets 60, so a callback that repeated after the end would show in
  // the count.
  Seconds(1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(tr().LocalScale(), Vec3(2.0f));
  EXPECT_EQ(TweenSystem::Of(*runtime).ActiveCount(), 0);
}

TEST_F(TweenTest, KeptTweenStaysAfterCompletion) {
  // Without auto-kill a finished tween stays registered: active and complete, yet no longer
  // playing. Reusing a handle later depends on this.
  TweenHandle t = Tween::Scale(tr(), 2.0f, 0.2f).SetAutoKill(false);
  Seconds(0.5f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TweenTest, PausedReusableTweenRestartsFromItsStart) {
  tr().SetLocalPosition(Vec3(3, 1, 0));
  TweenHandle slide = Tween::LocalMoveX(tr(), 13.0f, 0.5f).SetAutoKill(false).Pause();
  Seconds(1.0f);
  EXPECT_EQ(tr().LocalPosition().x, 3.0f);  // paused: nothing moves

  slide.PlayForward();
  Seconds(0.75f);
  EXPECT_EQ(tr().LocalPosition().x, 13.0f);
  EXPECT_TRUE(slide.IsComplete());

  slide.Restart();
  // No frame runs between Restart and this check, so Restart itself must write the start value.
  EXPECT_EQ(tr().LocalPosition().x, 3.0f);  // back at its start at once
  FrameOf(0.25f);
  EXPECT_GT(tr().LocalPosition().x, 3.0f);
  EXPECT_LT(tr().LocalPosition().x, 13.0f);
  // The captured start is 3. Were it read again here, the tween would begin from wherever the
  // half-played slide had brought x.
  slide.Restart();  // restarting mid-way also goes back to the captured start
  EXPECT_EQ(tr().LocalPosition().x, 3.0f);
  Seconds(0.75f);
  EXPECT_EQ(tr().LocalPosition().x, 13.0f);
  EXPECT_TRUE(slide.IsActive());
}

TEST_F(TweenTest, PlayBackwardsReturnsToStartAndReportsRewind) {
  int rewinds = 0;
  TweenHandle slide = Tween::LocalMoveX(tr(), 10.0f, 0.5f).SetAutoKill(false).OnRewind([&] { ++rewinds; }).Pause();
  // A rewind is reported for arriving at the start, not for already being there, so the counter
  // stays 0 and the tween does not begin to play.
  slide.PlayBackwards();  // at its start already: nothing to do
  Seconds(0.2f);
  EXPECT_EQ(rewinds, 0);
  EXPECT_FALSE(slide.IsPlaying());

  slide.PlayForward();
  Seconds(0.25f);
  const float midway = tr().LocalPosition().x;
  EXPECT_GT(midway, 0.0f);
  slide.PlayBackwards();  // turns round where it is
  FrameOf(1.0f / 60.0f);
  EXPECT_LT(tr().LocalPosition().x, midway);
  // The way back takes as long as the way out, about 0.25 s, so half a second is ample and also
  // shows that the rewind is reported once.
  Seconds(0.5f);
  EXPECT_EQ(tr().LocalPosition().x, 0.0f);
  EXPECT_EQ(rewinds, 1);
  EXPECT_TRUE(slide.IsActive());
  slide.PlayForward();
  Seconds(0.6f);
  EXPECT_EQ(tr().LocalPosition().x, 10.0f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheTimeScaleIsZero) {
  GameObject* other = GameObject::Create("Scaled");
  // SetUpdate(true) puts this tween on unscaled time. The second one keeps the default and stands
  // still until the scale is restored, then finishes without being started again.
  Tween::LocalMoveX(tr(), 5.0f, 0.5f).SetUpdate(true);
  Tween::LocalMoveX(other->transform(), 5.0f, 0.5f);
  Time::SetTimeScale(0.0f);
  Seconds(1.0f);
  EXPECT_EQ(tr().LocalPosition().x, 5.0f);
  EXPECT_EQ(other->transform().LocalPosition().x, 0.0f);
  Time::SetTimeScale(1.0f);
  Seconds(1.0f);
  EXPECT_EQ(other->transform().LocalPosition().x, 5.0f);
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScale) {
  Tween::LocalMoveX(tr(), 8.0f, 1.0f).SetEase(Ease::Linear);
  Time::SetTimeScale(0.5f);
  Seconds(1.0f);
  // One second at half speed is 0.5 s of tween time, and half of 8 is 4.
  EXPECT_NEAR(tr().LocalPosition().x, 4.0f, 0.01f);
}

TEST_F(TweenTest, TimeScaleTweenThroughASetter) {
  // The tween changes the clock it runs on: as the scale rises, its own steps grow, so it ends
  // sooner than two real seconds and its midpoint has no simple value. Hence the loose check first
  // and the exact one after plenty of frames.
  Tween::To<float>([] { return Time::TimeScale(); }, [](float v) { Time::SetTimeScale(v); }, 3.5f, 2.0f);
  Seconds(0.5f);
  EXPECT_GT(Time::TimeScale(), 1.0f);
  for (int i = 0; i < 200; ++i) Frames();
  EXPECT_EQ(Time::TimeScale(), 3.5f);
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenSilently) {
  int calls = 0;
  TweenHandle t = Tween::LocalMove(tr(), Vec3(1, 2, 3), 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
  Seconds(0.25f);
  // The tween outlives its target by at least this call, and must neither write to it nor report
  // anything. Both callbacks share one counter, so 0 rules out completion as well as kill.
  DestroyImmediate(object);
  // The pointer dangles after the destruction, so tr() must not be used from here on.
  object = nullptr;
  Seconds(1.5f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(TweenSystem::Of(*runtime).ActiveCount(), 0);
  t.Restart();  // harmless on a dead tween
  Frames();
}

TEST_F(TweenTest, LinkedGetterSetterTweenDiesWithItsObject) {
  float value = 0.0f;
  // A getter and setter pair names no object, so SetLink is what ties the tween's life to one.
  TweenHandle t = Tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 60.0f, 1.0f).SetLink(object);
  Seconds(0.1f);
  Destroy(object);
  Frames(2);
  // The value is sampled two frames after Destroy, once the destruction has taken effect, and must
  // not change from then on.
  const float frozen = value;
  Seconds(1.0f);
  EXPECT_EQ(value, frozen);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
  int completed = 0;
  TweenHandle a = Tween::LocalMoveX(tr(), 9.0f, 1.0f).OnComplete([&] { ++completed; });
  Seconds(0.1f);
  // Kill(true) writes the end value and runs OnComplete at once, with no frame in between. The
  // plain Kill below leaves x where it was and adds nothing to the shared counter.
  a.Kill(true);
  EXPECT_EQ(tr().LocalPosition().x, 9.0f);
  EXPECT_EQ(completed, 1);

  GameObject* other = GameObject::Create("Other");
  TweenHandle b = Tween::LocalMoveX(other->transform(), 9.0f, 1.0f).OnComplete([&] { ++completed; });
  Seconds(0.1f);
  const float x = other->transform().LocalPosition().x;
  b.Kill();
  Seconds(1.0f);
  EXPECT_EQ(other->transform().LocalPosition().x, x);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatObjectsTweens) {
  GameObject* other = GameObject::Create("Other");
  Tween::LocalMoveX(tr(), 9.0f, 1.0f);
  Tween::Scale(tr(), 3.0f, 1.0f);
  TweenHandle kept = Tween::LocalMoveX(other->transform(), 9.0f, 1.0f);
  EXPECT_TRUE(Tween::IsTweening(tr()));
  // Kill by target returns how many tweens it ended: the move and the scale. No frame has run yet,
  // which is why x is still 0 at the end.
  EXPECT_EQ(Tween::Kill(tr()), 2);
  EXPECT_FALSE(Tween::IsTweening(tr()));
  EXPECT_TRUE(kept.IsPlaying());
  Seconds(1.1f);
  EXPECT_EQ(tr().LocalPosition().x, 0.0f);
  EXPECT_EQ(other->transform().LocalPosition().x, 9.0f);
}

TEST_F(TweenTest, OneAxisTweenLeavesTheOtherAxesToOthers) {
  Tween::LocalMoveY(tr(), 10.0f, 1.0f);
  for (int i = 1; i <= 30; ++i) {
    Vec3 p = tr().LocalPosition();
    // The test moves x and z each frame and hands y back as it read it. A tween that wrote a whole
    // captured vector would reset x and z and fail the checks after the loop.
    tr().SetLocalPosition(Vec3(static_cast<float>(i), p.y, -static_cast<float>(i)));
    Frames();
  }
  EXPECT_EQ(tr().LocalPosition().x, 30.0f);
  EXPECT_EQ(tr().LocalPosition().z, -30.0f);
  Seconds(1.0f);
  EXPECT_EQ(tr().LocalPosition().y, 10.0f);
}

TEST_F(TweenTest, RotateReachesTheTargetOrientation) {
  Tween::Rotate(tr(), Vec3(0, 90, 0), 0.5f);
  Seconds(0.25f);
  // The bounds are wide because the default easing is not linear; the check only shows that the
  // turn passes through the middle and does not snap.
  const float halfway = math::Angle(tr().Forward(), Vec3(0, 0, 1));
  EXPECT_GT(halfway, 10.0f);
  EXPECT_LT(halfway, 89.0f);
  Seconds(0.5f);
  EXPECT_NEAR(math::Angle(tr().Forward(), Vec3(1, 0, 0)), 0.0f, 0.05f);
}

TEST_F(TweenTest, WorldMoveUnderAParent) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform().SetLocalPosition(Vec3(100, 0, 0));
  parent->transform().SetLocalScale(Vec3(2.0f));
  tr().SetParent(&parent->transform(), false);
  Tween::Move(tr(), Vec3(110, 4, 0), 0.5f);
  Seconds(0.6f);
  EXPECT_NEAR(glm::length(tr().Position() - Vec3(110, 4, 0)), 0.0f, 1e-4f);
  // The parent's offset and scale are undone for the local value: (110 - 100) / 2 = 5.
  EXPECT_NEAR(tr().LocalPosition().x, 5.0f, 1e-4f);
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
  int completed = 0;
  // Two yoyo loops are one trip out and one back, so the tween lasts 1 s, ends at its start, and
  // completes once, not once a trip.
  Tween::LocalMoveX(tr(), 10.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
    ++completed;
  });
  Seconds(0.5f);
  EXPECT_NEAR(tr().LocalPosition().x, 10.0f, 1e-3f);
  Seconds(0.25f);
  EXPECT_NEAR(tr().LocalPosition().x, 5.0f, 0.01f);
  Seconds(0.5f);
  EXPECT_EQ(tr().LocalPosition().x, 0.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, RestartLoopsBeginEachRoundAtTheStart) {
  // A loop count of -1 repeats without end, so IsComplete stays false however long it runs. After
  // 1.25 / 0.5 = 2.5 rounds x is at 5 again.
  TweenHandle t = Tween::LocalMoveX(tr(), 10.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
  Seconds(1.25f);  // two rounds and a half
  EXPECT_NEAR(tr().LocalPosition().x, 5.0f, 0.01f);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_FALSE(t.IsComplete());
}

TEST_F(TweenTest, ZeroDurationTweenLandsOnTheFirstFrame) {
  int completed = 0;
  Tween::LocalMoveZ(tr(), 7.0f, 0.0f).OnComplete([&] { ++completed; });
  Frames();
  EXPECT_EQ(tr().LocalPosition().z, 7.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, BadSettingsAreReportedAndReplaced) {
  // The capture has to exist before the tween is built, because the complaints are logged by the
  // calls themselves.
  LogCapture log;
  TweenHandle t = Tween::LocalMoveX(tr(), 1.0f, -2.0f).SetDelay(-1.0f).SetLoops(0);
  EXPECT_TRUE(log.Contains("negative or invalid duration"));
  EXPECT_TRUE(log.Contains("SetDelay given a negative delay"));
  EXPECT_TRUE(log.Contains("SetLoops given 0 loops"));
  // One frame is enough to arrive, so the replaced duration and delay no longer hold the tween
  // back.
  Frames();
  EXPECT_EQ(tr().LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, CallbacksMayStartKillAndRestartTweens) {
  GameObject* other = GameObject::Create("Other");
  TweenHandle victim = Tween::LocalMoveX(other->transform(), 5.0f, 2.0f);
  TweenHandle started;
  int rounds = 0;
  TweenHandle self = Tween::LocalMoveY(tr(), 1.0f, 0.1f).SetAutoKill(false);
  // The callback is attached in a separate statement because it captures self, which must already
  // hold the handle.
  self.OnComplete([&] {
    ++rounds;
    // Later rounds kill the same handle again, so Kill must also tolerate a tween that is already
    // dead.
    victim.Kill();
    if (!started) started = Tween::LocalMoveZ(tr(), 3.0f, 0.1f);
    if (rounds < 3) self.Restart();  // restarting from its own callback keeps it alive
  });
  Seconds(1.0f);
  EXPECT_EQ(rounds, 3);
  EXPECT_TRUE(self.IsActive());
  EXPECT_FALSE(victim.IsActive());
  EXPECT_EQ(tr().LocalPosition().z, 3.0f);
}

TEST_F(TweenTest, FromToStartsAtTheGivenValue) {
  float value = 99.0f;
  // No getter is given, so the 99 is never read: a quarter of the way from 10 to 20 is 12.5.
  Tween::FromTo<float>([&](float v) { value = v; }, 10.0f, 20.0f, 1.0f).SetEase(Ease::Linear);
  FrameOf(0.25f);
  EXPECT_NEAR(value, 12.5f, 1e-4f);
}

TEST_F(TweenTest, GotoJumpsWithoutCallbacksAndPauses) {
  int completed = 0;
  TweenHandle t = Tween::LocalMoveX(tr(), 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  // No frame has run yet, so Goto must capture the start value itself before it can place x
  // halfway.
  t.Goto(0.5f);
  EXPECT_NEAR(tr().LocalPosition().x, 5.0f, 1e-4f);
  EXPECT_FALSE(t.IsPlaying());
  Seconds(0.5f);
  EXPECT_NEAR(tr().LocalPosition().x, 5.0f, 1e-4f);
  t.Goto(1.0f);
  EXPECT_EQ(tr().LocalPosition().x, 10.0f);
  EXPECT_EQ(completed, 0);
  // Passing true keeps the tween playing after the jump. The remaining 0.75 s run out normally,
  // and only then does the completion callback fire.
  t.Goto(0.25f, true);
  Seconds(1.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DelayedCallRunsOnce) {
  int calls = 0;
  Tween::DelayedCall(0.3f, [&] { ++calls; });
  Seconds(0.2f);
  EXPECT_EQ(calls, 0);
  Seconds(1.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, FirstTweenAddsTheSystemOnce) {
  // SetUp creates an object but no tween, so the system is still absent here. The first tween adds
  // it, and later calls must find that same instance.
  EXPECT_EQ(runtime->GetSystem<TweenSystem>(), nullptr);
  Tween::LocalMoveX(tr(), 1.0f, 1.0f);
  TweenSystem* system = runtime->GetSystem<TweenSystem>();
  ASSERT_NE(system, nullptr);
  Tween::LocalMoveY(tr(), 1.0f, 1.0f);
  EXPECT_EQ(&TweenSystem::Of(*runtime), system);
  EXPECT_EQ(system->ActiveCount(), 2);
}

// Tweens step after LateUpdate, so what a tween writes is what the frame shows.
class LateWriter : public Component {
 protected:
  // This overwrites the whole position each frame, so any part of a tween's write made before
  // LateUpdate would be lost.
  void LateUpdate() override { transform().SetLocalPosition(Vec3(-100.0f)); }
};

TEST_F(TweenTest, TweensStepAfterLateUpdate) {
  object->AddComponent<LateWriter>();
  Tween::LocalMoveX(tr(), 1.0f, 1.0f);
  Frames();
  EXPECT_GT(tr().LocalPosition().x, -100.0f);  // the tween's step, not LateUpdate's value
  EXPECT_EQ(tr().LocalPosition().y, -100.0f);
}

TEST_F(TweenTest, EmptyHandleIsInert) {
  TweenHandle none;
  // Each call returns a handle to chain on, so an empty one must pass through the settings and
  // controls alike without touching a tween.
  none.SetEase(Ease::OutBack).SetDelay(1).Play().Restart().PlayBackwards().Kill();
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.IsPlaying());
  EXPECT_EQ(none.Duration(), 0.0f);
}

}  // namespace
