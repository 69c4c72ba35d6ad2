/*
 * Checks the order in which the kicker's idle clips follow each other, and which requests for a
 * celebration, showcase or idle may interrupt what is playing. The tests make a request on the
 * animator, usually run some frames so that events fire and fades finish, then read clip names,
 * times and weights from the animation component. Checks made before any frame runs see the
 * request's immediate effect. The last test needs no scene and inspects the clip data that the
 * cycle and the kick depend on.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/core/Random.h"

namespace {

// The idle clips the character goes through, in order, as their end events fire.
std::vector<std::string> IdleSequence(CharacterTest& t, int count, const std::function<std::string()>& current,
                                      const std::function<void(int)>& frames) {
  // The list starts with the clip already playing and grows when the heaviest clip changes, so a
  // cross-fade counts once the new clip outweighs the old.
  std::vector<std::string> seen = {current()};
  // Stops after 30 s of frames, so a stuck cycle returns a short list that fails the comparison
  // instead of hanging.
  for (int i = 0; i < 60 * 30 && static_cast<int>(seen.size()) < count; ++i) {
    frames(1);
    const std::string now = current();
    if (now != seen.back()) seen.push_back(now);
  }
  return seen;
}

}  // namespace

TEST_F(CharacterTest, IdleCycleRunsInOrder) {
  ASSERT_TRUE(animation->IsPlaying("Idle"));
  const auto seen = IdleSequence(
      *this, 5, [&] { return Current(); }, [&](int n) { Frames(n); });
  // Five entries cover the wrap: after the third idle the cycle begins again at the first.
  EXPECT_EQ(seen, (std::vector<std::string>{"Idle", "Idle2", "Idle3", "Idle", "Idle2"}));
}

TEST_F(CharacterTest, TheClownsThirdIdleIsIdle13) {
  controller->ReShowCharacter(std::string("footBallplayer_xiaochou"));
  animator->PlayIdelAnimation();
  const auto seen = IdleSequence(
      *this, 4, [&] { return Current(); }, [&](int n) { Frames(n); });
  EXPECT_EQ(seen, (std::vector<std::string>{"Idle", "Idle2", "Idle13", "Idle"}));
}

TEST_F(CharacterTest, IdleAndCelebrationChangesWaitForTheKick) {
  // No frame runs after this, so the three requests meet a kick that has just begun. An accepted
  // RandomNextIdel would have moved curIdelIndex off 0.
  animator->SwingMethod(EularEvaluation::Normal);
  animator->RandomNextIdel();
  animator->PlayCrossIdelAnima();
  animator->PlayMissionAnima();
  EXPECT_EQ(animator->curIdelIndex, 0);
  EXPECT_FALSE(animation->IsPlaying("Idle10"));
  EXPECT_FALSE(animation->IsPlaying("Idle11"));
  EXPECT_TRUE(animation->IsPlaying("faqiu"));
}

TEST_F(CharacterTest, CelebrationDuringACelebrationIsIgnored) {
  engine::Random::InitState(7);
  animation->CrossFade("Idle10", 0.1f);
  // Twenty frames outlast the 0.1 s fade, so Idle10 stands at full weight before the second
  // request.
  Frames(20);
  const float before = animation->GetState("Idle10")->Time();
  animator->PlayMissionAnima();
  EXPECT_FALSE(animation->IsPlaying("Idle11"));
  // The request could also pick Idle10 itself; an unchanged time and weight rule out a restart of
  // the same clip.
  EXPECT_FLOAT_EQ(animation->GetState("Idle10")->Time(), before);
  EXPECT_FLOAT_EQ(animation->GetState("Idle10")->Weight(), 1.0f);
}

TEST_F(CharacterTest, CelebrationsPickBothClips) {
  engine::Random::InitState(11);
  std::set<std::string> picked;
  for (int i = 0; i < 20; ++i) {
    // Going back to idle first is needed, since a request during a celebration is ignored and the
    // next draw would never happen.
    animator->PlayIdelAnimation();
    Frames(1);
    animator->PlayMissionAnima();
    Frames(12);
    picked.insert(Current());
  }
  EXPECT_EQ(picked, (std::set<std::string>{"Idle10", "Idle11"}));
}

TEST_F(CharacterTest, ShowcaseDoesNotRestartItself) {
  animator->PlayViewAnima();
  Frames(30);
  EXPECT_EQ(Current(), "Idle12");
  const float before = animation->GetState("Idle12")->Time();
  animator->PlayViewAnima();
  Frames(1);
  // The clip has moved on by exactly one frame, so the second request did not rewind it.
  EXPECT_NEAR(animation->GetState("Idle12")->Time(), before + 1.0f / 60.0f, 1e-4f);
}

TEST_F(CharacterTest, BackToIdleRestartsTheCycle) {
  // A non-zero index makes the return to 0 visible.
  animator->curIdelIndex = 2;
  animator->PlayViewAnima();
  Frames(10);
  animator->PlayCrossIdelAnima();
  EXPECT_EQ(animator->curIdelIndex, 0);
  Frames(30);
  EXPECT_EQ(Current(), "Idle");
}

TEST(KickerClips, EveryClipIsCompleteAndEndsAsTheGameExpects) {
  const auto& clips = content::KickerClips();
  ASSERT_EQ(clips.size(), 8u);
  for (const auto& clip : clips) {
    // Every bone of the skeleton is keyed, so a cross-fade lands on a whole pose.
    for (const engine::BoneDef& bone : content::KickerBones())
      EXPECT_NE(clip->FindBone(bone.name), nullptr) << clip->Name() << " " << bone.name;
    ASSERT_FALSE(clip->Events().empty()) << clip->Name();
    if (clip->Name() == "faqiu") continue;
    EXPECT_EQ(clip->wrapMode, engine::AnimationWrapMode::Loop) << clip->Name();
    EXPECT_EQ(clip->Events().back().functionName, "RandomNextIdel") << clip->Name();
    // The event at the very end of each loop is what moves the cycle on to the next idle.
    EXPECT_FLOAT_EQ(clip->Events().back().time, clip->Length()) << clip->Name();
  }
  const engine::AnimationClip& kick = *clips.front();
  ASSERT_EQ(kick.Name(), "faqiu");
  // Strike stays at -1 until its event is seen, so the check in the loop fails for a speed event
  // listed after it.
  float slowest = 1.0f, strike = -1.0f, lastSpeedAt = 0.0f;
  for (const auto& e : kick.Events()) {
    if (e.functionName == "OnSwingMethodCalled") strike = e.time;
    if (e.functionName == "OnAnimationSpeedChange") {
      slowest = std::min(slowest, engine::MessageFloat(e.arg));
      lastSpeedAt = e.time;
      EXPECT_FLOAT_EQ(strike, -1.0f) << "speed events come before the strike";
    }
  }
  EXPECT_NEAR(strike, 0.6f, 0.05f);
  EXPECT_NEAR(slowest, 0.2f, 0.05f);
  EXPECT_LT(lastSpeedAt, strike);
}
