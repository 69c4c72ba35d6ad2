/*
 * Follows a kick from SwingMethod through the wind-up speed events and the strike to
 * OnSwingAnimationDone, which launches the ball. A probe on the kicker records each event with its
 * frame and game time, and the tests run frames until a mark appears and then compare times. Where
 * timing does not matter they call the event handlers directly, without running frames. Fakes for
 * sound, camera, effects and device quality show what the kick asks of other services. A test that
 * kicks more than once clears the marks in between, because Find returns the first match.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/render/ParticleSystem.h"

using engine::Time;

namespace {

// Reads the speed from the state of the kick clip, the value that the wind-up and the freeze
// change.
float KickSpeed(engine::Animation* animation) {
  return animation->GetState("faqiu")->speed;
}

}  // namespace

TEST_F(CharacterTest, NormalKickLaunchesInTheStrikeFrame) {
  // Taken before the kick begins, so that the difference to the strike is the whole wind-up in
  // game time.
  const double start = Time::TimeSinceStart();
  animator->SwingMethod(EularEvaluation::Normal);
  EXPECT_TRUE(animator->isKickIng);
  ASSERT_TRUE(RunUntil([&] { return probe->Find("OnSwingAnimationDone") != nullptr; }, 3.0f));
  const KickProbe::Mark* strike = probe->Find("OnSwingMethodCalled");
  const KickProbe::Mark* done = probe->Find("OnSwingAnimationDone");
  ASSERT_NE(strike, nullptr);
  // Equal frame numbers mean a normal kick has no freeze between strike and launch.
  EXPECT_EQ(done->frame, strike->frame);
  // At speed 1 throughout: the strike comes at the clip's strike time.
  EXPECT_NEAR(strike->time - start, content::KickerStrikeTime(), 1.0 / 60.0 + 1e-6);
  EXPECT_EQ(KickSpeed(animation), 1.0f);
  EXPECT_FALSE(animator->isKickIng);
}

TEST_F(CharacterTest, PerfectKickSlowsTheWindUpFreezesAndLaunchesAfterATenthOfASecond) {
  const double start = Time::TimeSinceStart();
  animator->SwingMethod(EularEvaluation::Perfect);
  EXPECT_TRUE(animator->isFeaturePlaying);
  ASSERT_TRUE(RunUntil([&] { return probe->Find("OnSwingMethodCalled") != nullptr; }, 4.0f));
  // The freeze frame.
  EXPECT_FLOAT_EQ(KickSpeed(animation), PlayerAnimator::FREEZE_SPEED);
  EXPECT_EQ(probe->Find("OnSwingAnimationDone"), nullptr);
  // The time is copied out at once: Find points into the marks vector, which may move when later
  // frames add to it.
  const double strike = probe->Find("OnSwingMethodCalled")->time;
  // The slow wind-up took longer than the clip time of the strike.
  EXPECT_GT(strike - start, content::KickerStrikeTime() + 0.2);
  // The probe puts the float argument into the name, so this looks for the slow-down to 0.2, where
  // one second of clip takes five seconds of game time.
  EXPECT_NE(probe->Find("OnAnimationSpeedChange(0.2)"), nullptr);

  ASSERT_TRUE(RunUntil([&] { return probe->Find("OnSwingAnimationDone") != nullptr; }, 1.0f));
  const double done = probe->Find("OnSwingAnimationDone")->time;
  // The wait must last the full 0.1 s and may overrun by at most one frame, as the launch can
  // happen on frames alone.
  EXPECT_GE(done - strike, 0.1 - 1e-6);
  EXPECT_LT(done - strike, 0.1 + 1.0 / 60.0 + 1e-6);
  EXPECT_EQ(KickSpeed(animation), 1.0f);
}

TEST_F(CharacterTest, PerfectFreezeCountsGameTime) {
  // At half scale a frame adds 1/120 s of game time. A freeze counted in real time would end after
  // about 0.05 s of game time and miss the lower bound; the allowed overrun of one frame shrinks
  // to 0.5 / 60.
  Time::SetTimeScale(0.5f);
  animator->SwingMethod(EularEvaluation::Perfect);
  // The limit counts unscaled frames, and at half scale the kick needs twice as many.
  ASSERT_TRUE(RunUntil([&] { return probe->Find("OnSwingAnimationDone") != nullptr; }, 8.0f));
  const double gap = probe->Find("OnSwingAnimationDone")->time - probe->Find("OnSwingMethodCalled")->time;
  EXPECT_GE(gap, 0.1 - 1e-6);
  EXPECT_LT(gap, 0.1 + 0.5 / 60.0 + 1e-6);
}

TEST_F(CharacterTest, KickRaisesOnSwingAnimationDoneOnce) {
  for (EularEvaluation e : {EularEvaluation::Normal, EularEvaluation::Perfect}) {
    animator->PlayIdelAnimation();
    probe->marks.clear();
    animator->SwingMethod(e);
    // Three seconds run well past the launch, so a second, late notification would be counted too.
    Frames(60 * 3);
    int count = 0;
    for (const auto& m : probe->marks) count += m.what == "OnSwingAnimationDone";
    EXPECT_EQ(count, 1) << static_cast<int>(e);
  }
}

TEST_F(CharacterTest, CallsIntoSoundCameraAndEffects) {
  std::vector<std::string> calls;
  auto* sound = fakes::Make<fakes::FakeGameSound>("SoundManager");
  auto* camera = fakes::Make<fakes::FakeFollowCamera>("Camera");
  auto* fx = fakes::Make<fakes::FakeEffects>("FxManager");
  // One shared list keeps the order of calls across the three services, which separate logs would
  // lose.
  sound->log = camera->log = fx->log = &calls;

  animator->SwingMethod(EularEvaluation::Normal);
  RunUntil([&] { return probe->Find("OnSwingAnimationDone") != nullptr; }, 3.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"FadeBgmState", "PlayHitEffect"}));
  EXPECT_EQ(sound->fades, std::vector<bool>{false}) << "the music fades out at the kick";

  // Cleared before the return to idle, so a call made by that reset would show up in the expected
  // list as well.
  calls.clear();
  animator->PlayIdelAnimation();
  probe->marks.clear();
  animator->SwingMethod(EularEvaluation::Perfect);
  RunUntil([&] { return probe->Find("OnSwingAnimationDone") != nullptr; }, 4.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"FadeBgmState", "StartCameraTime", "PlayHitEffect", "PlayPerfectEffect",
                                             "ShowShakeTween", "PlayHitCamera"}));
}

TEST_F(CharacterTest, WithoutSoundCameraOrEffectsTheKickStillStrikes) {
  // No fakes are made here, so the kick has to reach its launch with those services absent.
  animator->SwingMethod(EularEvaluation::Perfect);
  EXPECT_TRUE(RunUntil([&] { return probe->Find("OnSwingAnimationDone") != nullptr; }, 4.0f));
}

// One wind-up event: the kick's evaluation, whether effects are on, the speed the event carries,
// whether the camera must zoom, and the speed the clip must end up with.
struct SpeedCase {
  EularEvaluation evaluation;
  bool effects;
  float speed;
  bool zoom;
  float clipSpeed;
};

class WindUpSpeed : public CharacterTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(WindUpSpeed, SetsTheClipSpeedAndZoomsOnlyForASlowPerfectWindUp) {
  const SpeedCase& c = GetParam();
  // The quality level is the switch for effects here: High turns them on and Low turns them off.
  fakes::Make<fakes::FakeDeviceQuality>("QualityManager")->level = c.effects ? Quality::High : Quality::Low;
  auto* camera = fakes::Make<fakes::FakeFollowCamera>("Camera");
  animator->SwingMethod(c.evaluation);
  // Called directly with no frame in between, so the clip's own speed events cannot change the
  // result.
  animator->OnAnimationSpeedChange(c.speed);
  EXPECT_FALSE(animator->isKickIng);
  EXPECT_EQ(camera->Count("StartCameraTime"), c.zoom ? 1 : 0);
  EXPECT_FLOAT_EQ(KickSpeed(animation), c.clipSpeed);
  // The power effect depends on the evaluation and the quality but not on the speed: the 0.3 case
  // shows it without a zoom.
  EXPECT_EQ(animator->powerFx->gameObject().ActiveSelf(), c.effects && c.evaluation == EularEvaluation::Perfect);
}

// Speeds 0.25 and 0.3 lie on either side of the zoom limit. With effects off a perfect kick still
// slows down but does not zoom, and the other evaluations ignore the event's speed and stay at 1.
INSTANTIATE_TEST_SUITE_P(Cases, WindUpSpeed,
                         ::testing::Values(SpeedCase{EularEvaluation::Perfect, true, 0.25f, true, 0.25f},
                                           SpeedCase{EularEvaluation::Perfect, true, 0.3f, false, 0.3f},
                                           SpeedCase{EularEvaluation::Perfect, false, 0.25f, false, 0.25f},
                                           SpeedCase{EularEvaluation::Normal, true, 0.25f, false, 1.0f},
                                           SpeedCase{EularEvaluation::Great, true, 0.2f, false, 1.0f}));

TEST_F(CharacterTest, StrikeShowsTheHitEffectOnlyWithEffectsOn) {
  auto* quality = fakes::Make<fakes::FakeDeviceQuality>("QualityManager");
  for (bool effects : {true, false}) {
    quality->level = effects ? Quality::Medium : Quality::Low;
    // Hides the effect left by the previous round; without this the Low round would start with it
    // already showing.
    animator->PlayIdelAnimation();
    EXPECT_FALSE(animator->hitFx->gameObject().ActiveSelf());
    animator->SwingMethod(EularEvaluation::Normal);
    animator->OnSwingMethodCalled();
    EXPECT_EQ(animator->hitFx->gameObject().ActiveSelf(), effects);
  }
}

TEST_F(CharacterTest, ResetBringsBackTheFirstIdleAndHidesTheEffects) {
  animator->SwingMethod(EularEvaluation::Perfect);
  RunUntil([&] { return probe->Find("OnSwingAnimationDone") != nullptr; }, 4.0f);
  // Set by hand so that the reset to 0 is a visible change.
  animator->curIdelIndex = 2;
  animator->PlayIdelAnimation();
  EXPECT_EQ(animator->curIdelIndex, 0);
  EXPECT_TRUE(animation->IsPlaying("Idle"));
  EXPECT_FALSE(animation->IsPlaying("faqiu"));
  EXPECT_FALSE(animator->hitFx->gameObject().ActiveSelf());
  EXPECT_FALSE(animator->powerFx->gameObject().ActiveSelf());
}

TEST_F(CharacterTest, TheKickCarriesTheBodyForwardAndTheFootMeetsTheStrikePoint) {
  animator->SwingMethod(EularEvaluation::Normal);
  engine::Transform* toes = root->transform().FindDeep("RightToes");
  ASSERT_NE(toes, nullptr);
  ASSERT_TRUE(RunUntil([&] { return probe->Find("OnSwingMethodCalled") != nullptr; }, 3.0f));
  // Within a frame of the strike the toes are near the point the scene puts the ball at.
  const engine::Vec3 tip = toes->Position() + toes->TransformDirection(engine::Vec3(0, 0, 0.06f));
  // The mark appears on the first frame at or after the strike, when the foot has already moved on
  // a little, hence the wide tolerance.
  EXPECT_LT(glm::length(tip - content::KickerStrikePoint()), 0.12f);
  EXPECT_GT(content::KickerStrikePoint().z, 0.8f);  // after a run-up
  EXPECT_LT(content::KickerStrikePoint().y, 0.3f);  // low, at the ball
}

TEST_F(CharacterTest, RequestsDuringTheWindUpCannotCancelTheStrike) {
  animator->SwingMethod(EularEvaluation::Normal);
  // Stops between the first wind-up event and the strike. isKickIng is already false there, so
  // something other than that flag has to turn the requests away.
  ASSERT_TRUE(RunUntil([&] { return probe->Find("OnAnimationSpeedChange(0.5)") != nullptr; }, 1.0f));
  ASSERT_FALSE(animator->isKickIng);  // cleared by the first wind-up event
  animator->PlayMissionAnima();
  animator->PlayCrossIdelAnima();
  animator->PlayViewAnima();
  animator->RandomNextIdel();
  EXPECT_EQ(Current(), "faqiu");
  // The launch still arrives, which shows that none of the four requests replaced the clip that
  // carries the strike event.
  ASSERT_TRUE(RunUntil([&] { return probe->Find("OnSwingAnimationDone") != nullptr; }, 2.0f));
  // Once the ball is away a celebration may take over the follow-through.
  animator->PlayMissionAnima();
  Frames(10);
  EXPECT_TRUE(Current() == "Idle10" || Current() == "Idle11") << Current();
}

TEST_F(CharacterTest, PlacedBehindTheBallTheToesMeetItAtTheStrike) {
  // The ball's centre is one radius above the ground, so the kicker has to stand at 20.4 - 0.2 =
  // 20.2.
  const engine::Vec3 ball(0, 20.4f, 0);
  const float radius = 0.2f;
  content::PlaceKickerBehindBall(root, ball, radius, 25.0f);
  EXPECT_NEAR(root->transform().Position().y, 20.2f, 1e-4f);  // standing on the ground
  EXPECT_LT(root->transform().Position().z, -1.0f);           // behind the ball, room for the run-up
  EXPECT_LT(root->transform().Position().x, 0.0f);            // and to its left
  animator->SwingMethod(EularEvaluation::Normal);
  ASSERT_TRUE(RunUntil([&] { return probe->Find("OnSwingMethodCalled") != nullptr; }, 3.0f));
  engine::Transform* toes = root->transform().FindDeep("RightToes");
  const engine::Vec3 tip = toes->Position() + toes->TransformDirection(engine::Vec3(0, 0, 0.06f));
  // Negative when the tip is inside the ball and positive when it falls short, so the absolute
  // value limits both.
  const float fromSurface = glm::length(tip - ball) - radius;
  EXPECT_LT(std::abs(fromSurface), 0.15f) << fromSurface;
}

TEST_F(CharacterTest, ASecondKickWithoutAResetStillStrikes) {
  animator->SwingMethod(EularEvaluation::Normal);
  // One second is past the strike near 0.6 s, so the second kick begins while the first one's clip
  // is still running and has to rewind it.
  Frames(60);  // past the strike, the clip still playing out
  ASSERT_TRUE(animation->IsPlaying("faqiu"));
  // Without this the search below would find the first kick's launch and pass at once.
  probe->marks.clear();
  animator->SwingMethod(EularEvaluation::Normal);
  EXPECT_TRUE(RunUntil([&] { return probe->Find("OnSwingAnimationDone") != nullptr; }, 2.0f));
}
