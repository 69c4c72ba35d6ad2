// A whole kick through the real parts: a tap judged by the swing, the kicker's swing reaching the
// ball, the flight over the test ground, the stop and the record.
#include <gtest/gtest.h>

#include "content/characters/Kicker.h"
#include "engine/input/Input.h"
#include "game/character/PlayerAnimator.h"
#include "tests/game/ball/support/BallScene.h"

namespace {

using engine::Vec3;

struct KickRun {
  std::optional<Vec3> landing;
  std::string evaluation;
  float yaw = 0.0f;
  int framesToLand = 0;
};

// Waits `waitFrames` into the sweep, taps, and runs until the ball lands.
KickRun TapAndFly(int waitFrames, uint32_t seed = 11) {
  balltest::KickScene scene(seed);
  engine::GameObject* kickerObject = content::BuildKicker();
  content::PlaceKickerBehindBall(kickerObject, Ball::BALL_GENERATE_POINT, 0.2f);
  PlayerAnimator* kicker = kickerObject->GetComponent<PlayerAnimator>();
  scene.kick->kicker.Reset(kicker);
  // The game scene's wiring of the kick.
  scene.swing->EvaluateHandler.Clear();
  scene.swing->EvaluateHandler.Add([kicker](EularEvaluation e) { kicker->SwingMethod(e); });
  scene.swing->EvaluateHandler.Add([&scene](EularEvaluation e) { scene.ball->FxSet(e); });
  kicker->OnSwingAnimationDone.Add([&scene] { scene.ball->SwingTheBall(); });
  scene.runtime->RunFrames(waitFrames);
  scene.runtime->GetInput().Feed({engine::InputEvent::Kind::PointerDown, {240, 400}});
  scene.runtime->GetInput().Feed({engine::InputEvent::Kind::PointerUp, {240, 400}});
  KickRun run;
  for (int frame = 0; frame < 60 * 120; ++frame) {
    scene.runtime->RunFrames(1);
    auto lands = scene.EventsOf("land");
    if (!lands.empty()) {
      run.landing = Vec3(lands[0]["x"].get<float>(), lands[0]["y"].get<float>(), lands[0]["z"].get<float>());
      run.framesToLand = frame;
      break;
    }
  }
  auto kicks = scene.EventsOf("kick");
  if (!kicks.empty()) {
    run.evaluation = kicks[0]["evaluation"].get<std::string>();
    run.yaw = kicks[0]["yaw"].get<float>();
  }
  EXPECT_EQ(kicks.size(), 1u);
  if (run.landing) {
    EXPECT_EQ(PlayerPrefsManager::MaxDistance(), static_cast<int>(run.landing->z));
  }
  return run;
}

TEST(TapToLandingTest, ATapLaunchesTheBallThroughTheKickerAndItLands) {
  const KickRun run = TapAndFly(90);
  ASSERT_TRUE(run.landing.has_value()) << "the ball came to rest";
  EXPECT_FALSE(run.evaluation.empty());
  EXPECT_GT(run.landing->z, 80.0f);
  // The ball drifts to the side the arrow pointed.
  if (std::abs(run.yaw) > 3.0f) {
    EXPECT_GT(run.landing->x * run.yaw, 0.0f);
  }
}

TEST(TapToLandingTest, TheSameTapGivesTheSameLanding) {
  const KickRun first = TapAndFly(75);
  const KickRun second = TapAndFly(75);
  ASSERT_TRUE(first.landing && second.landing);
  EXPECT_EQ(first.evaluation, second.evaluation);
  EXPECT_EQ(first.landing->x, second.landing->x);
  EXPECT_EQ(first.landing->z, second.landing->z);
  EXPECT_EQ(first.framesToLand, second.framesToLand);
}

TEST(TapToLandingTest, AStraightTapIsPerfectAndFliesFurtherThanAWideOne) {
  // The sweep crosses the middle a quarter of the way into its cycle (0.5 s = 30 frames).
  KickRun best;
  for (int wait = 26; wait <= 34 && best.evaluation != "Perfect"; ++wait) best = TapAndFly(wait);
  ASSERT_EQ(best.evaluation, "Perfect");
  const KickRun wide = TapAndFly(60);  // half a cycle: the arrow at full right
  ASSERT_EQ(wide.evaluation, "Normal");
  ASSERT_TRUE(best.landing && wide.landing);
  EXPECT_GT(best.landing->z, wide.landing->z * 1.5f);
}

}  // namespace
