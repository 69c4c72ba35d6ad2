// The ball's flight: the tuned kicks, determinism, the velocity rules, the stop test, the tap
// bounce, the drag ramp and the last roll of an egg.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeServices.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"
#include "tests/game/ball/support/BallScene.h"

namespace {

using engine::Vec3;

// Checks the ball's flight at two levels. Whole kicks freeze the aiming sweep at a chosen value,
// launch, and examine where the ball lands; the narrower tests use Airborne to set an exact
// position and velocity, then call one rule or run a few frames and compare with hand-worked
// numbers. The scene is rebuilt for each test, and a test that needs several fresh kicks rebuilds
// it through Kick. Landings are seen through the scene's "land" events, and game state, profile
// and missions are read from the objects the scene sets up.
class FlightTest : public ::testing::Test {
 protected:
  void SetUp() override { scene = std::make_unique<balltest::KickScene>(); }
  void TearDown() override { scene.reset(); }

  engine::Rigidbody& body() { return *scene->ball->ballRigid.Get(); }
  Ball& ball() { return *scene->ball; }

  // The ball in free flight high above the road, with no gravity or drag unless asked.
  void Airborne(Vec3 position, Vec3 velocity, bool gravity = false) {
    // Drag starts at zero so that expected speeds need no correction unless the tested call sets a
    // drag itself. The move state comes after the body turns dynamic, and position and velocity
    // come last so they stand as given.
    GameController::gameState = GameState::Run;
    body().SetKinematic(false);
    body().SetUseGravity(gravity);
    body().SetDrag(0.0f);
    ball().SetBallMoveState();
    body().SetPosition(position);
    body().SetVelocity(velocity);
  }

  // A kick from a fresh scene (only one scene lives at a time: they share the profile).
  std::optional<Vec3> Kick(float sweep, int strength = 1) {
    // The old scene must go before the new one is made: plain assignment would build the second
    // while the first still lives. References to the ball or body taken before this call are dead
    // after it.
    scene.reset();
    scene = std::make_unique<balltest::KickScene>();
    // The level is set once the new scene exists and before the kick, so it applies to this kick.
    PlayerPrefsManager::SetStength_Level(strength);
    scene->FreezeSweepAt(sweep);
    return scene->KickAndLand();
  }

  std::unique_ptr<balltest::KickScene> scene;
};

// ---- The tuned kicks over the test ground ----

TEST_F(FlightTest, StraightPerfectKickRestsTwoHundredFiftyToFourHundredMetresDown) {
  scene->FreezeSweepAt(0.0f);
  ASSERT_EQ(scene->swing->GetInputEvaluate(), EularEvaluation::Perfect);
  auto land = scene->KickAndLand();
  ASSERT_TRUE(land.has_value());
  EXPECT_GE(land->z, 250.0f);
  EXPECT_LE(land->z, 400.0f);
  EXPECT_NEAR(land->x, 0.0f, 0.5f);
  EXPECT_NEAR(land->y, 0.2f, 0.1f);   // resting on the road
  EXPECT_TRUE(body().IsKinematic());  // a round ball is frozen where it stopped
  // The stored record is a whole number with the fraction cut off, so a landing at 312.9 is kept
  // as 312.
  EXPECT_EQ(PlayerPrefsManager::MaxDistance(), static_cast<int>(land->z));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(scene->game->canClickBounce);
}

TEST_F(FlightTest, FullYawNormalKicksRestOneToTwoHundredMetresDownEitherSide) {
  for (float n : {1.0f, -1.0f}) {
    auto land = Kick(n);
    ASSERT_EQ(scene->swing->GetInputEvaluate(), EularEvaluation::Normal);
    ASSERT_TRUE(land.has_value()) << n;
    EXPECT_GE(land->z, 100.0f) << n;
    EXPECT_LE(land->z, 200.0f) << n;
    // Multiplying by n lets one check serve both sides: with n -1, a landing at x -15 gives 15 and
    // passes, while a drift to the wrong side turns negative.
    EXPECT_GT(land->x * n, 10.0f) << "drifts to the side the arrow pointed";
  }
}

TEST_F(FlightTest, StrengthLevelTenRoughlyDoublesTheDistance) {
  auto fresh = Kick(0.0f);
  auto upgraded = Kick(0.0f, 10);
  ASSERT_TRUE(fresh && upgraded);
  // Both kicks use the same centred sweep, so strength level is the one thing that differs. The
  // wide band, 1.8 to 3, leaves room for bounces and rolling, which do not scale evenly.
  const float ratio = upgraded->z / fresh->z;
  EXPECT_GT(ratio, 1.8f);
  EXPECT_LT(ratio, 3.0f);
}

TEST_F(FlightTest, SameSeedAndKickLandOnTheSamePoint) {
  auto first = Kick(0.3f);
  auto second = Kick(0.3f);
  ASSERT_TRUE(first && second);
  // The comparison is exact on purpose: any unseeded randomness or dependence on real time would
  // show up as a tiny difference. The sweep of 0.3 is off centre, so sideways motion is covered
  // too.
  EXPECT_EQ(first->x, second->x);
  EXPECT_EQ(first->y, second->y);
  EXPECT_EQ(first->z, second->z);
}

TEST_F(FlightTest, TheSecondKickOfASessionFliesLikeTheFirst) {
  auto first = Kick(0.0f);
  ASSERT_TRUE(first.has_value());
  // Unlike Kick, this keeps the scene and relies on the resets, so state left over from the first
  // flight would shift the second landing. Both the ball and the swing must be reset before the
  // sweep is frozen again.
  ball().ResetBallState();
  scene->swing->ResetSwingController();
  scene->runtime->RunFrames(10);
  scene->FreezeSweepAt(0.0f);
  auto second = scene->KickAndLand();
  ASSERT_TRUE(second.has_value());
  EXPECT_NEAR(second->z, first->z, 1.0f);
  EXPECT_NEAR(second->x, first->x, 0.1f);
}

TEST_F(FlightTest, NothingPassesThroughTheRoadUpToTheFallCap) {
  for (float forward : {0.0f, 150.0f, 600.0f}) {
    scene.reset();
    scene = std::make_unique<balltest::KickScene>();
    balltest::KickScene& drop = *scene;
    Ball& b = *drop.ball;
    engine::Rigidbody& rb = *b.ballRigid.Get();
    GameController::gameState = GameState::Run;
    rb.SetKinematic(false);
    rb.SetUseGravity(true);
    b.SetBallMoveState();
    rb.SetPosition(Vec3(0, 400, 200));
    // At the cap of 1000 the ball covers 20 units in a step of 0.02, far more than its own size,
    // so it could skip past the road if only its end positions were tested. The forward speeds
    // make the path slanted as well.
    rb.SetVelocity(Vec3(0, -1200, forward));  // capped to −1000 at the first step
    float lowest = 1e9f;
    for (int i = 0; i < 120; ++i) {
      drop.runtime->RunFrames(1);
      lowest = std::min(lowest, b.transform().Position().y);
      ASSERT_GE(rb.Velocity().y, -1000.5f);
    }
    // A resting ball has its centre near 0.2, so 0.05 allows a brief dip into the surface but not
    // a passage through it.
    EXPECT_GT(lowest, 0.05f) << "forward speed " << forward;
  }
}

// ---- Velocity rules ----

struct WallCase {
  float x;
  float vx;
  bool flips;
};

TEST_F(FlightTest, SideWallsActOnlyBeyondTheirSlackAndOnlyOutwards) {
  // The walls are at 560 on both sides. Half a unit past them is within the slack and nothing
  // happens; at 1.5 past, an outward speed is reversed, but a ball already heading back in is left
  // alone so that it is not flipped outwards again.
  const WallCase cases[] = {{-560.5f, -5.0f, false}, {-561.5f, -5.0f, true}, {-561.5f, 5.0f, false},
                            {560.5f, 5.0f, false},   {561.5f, 5.0f, true},   {561.5f, -5.0f, false}};
  for (const auto& c : cases) {
    Airborne(Vec3(c.x, 300, 100), Vec3(c.vx, 0, 20));
    ball().VelocityRules();
    if (c.flips) {
      EXPECT_FLOAT_EQ(body().Velocity().x, -c.vx) << c.x;
      // The ball is put back on the wall itself, not on the edge of the slack, so the next check
      // finds it inside.
      EXPECT_FLOAT_EQ(body().Position().x, c.x < 0 ? -560.0f : 560.0f) << c.x;
      EXPECT_FLOAT_EQ(body().Position().y, 300.0f);
    } else {
      EXPECT_FLOAT_EQ(body().Velocity().x, c.vx) << c.x;
      EXPECT_FLOAT_EQ(body().Position().x, c.x) << c.x;
    }
  }
}

struct FloorCase {
  Vec3 velocity;
  Vec3 expected;
};

TEST_F(FlightTest, FallCapAndHorizontalFloor) {
  // For a fall of 40 the floor is 1.2 × 40 = 48 along the existing direction (3, 0, 10), giving
  // about (13.8, 0, 46.0). The direction is kept and the length alone is raised.
  const Vec3 h48 = glm::normalize(Vec3(3, 0, 10)) * 48.0f;
  const Vec3 h40 = glm::normalize(Vec3(3, 0, -10)) * 40.0f;
  // The floor is worked out from the capped fall, 1.2 × 1000 = 1200. Applying it before the cap
  // would give 1440.
  const Vec3 hCap = glm::normalize(Vec3(3, 0, 10)) * 1200.0f;
  const FloorCase cases[] = {
      {{3, -40, 10}, {h48.x, -40, h48.z}},        // down the road: 1.2 × |v.y|
      {{3, -40, -10}, {h40.x, -40, h40.z}},       // back up the road: 1.0 × |v.y|
      {{3, -8, 10}, {3, -8, 10}},                 // too slow vertically to be touched
      {{60, -40, 10}, {60, -40, 10}},             // already fast enough sideways
      {{0, -40, 0}, {0, -40, 0}},                 // no horizontal speed: stays vertical
      {{3, -1200, 10}, {hCap.x, -1000, hCap.z}},  // the fall cap first, then the floor
  };
  for (const auto& c : cases) {
    Airborne(Vec3(0, 300, 100), c.velocity);
    ball().VelocityRules();
    const Vec3 v = body().Velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.velocity.x << "," << c.velocity.y << "," << c.velocity.z;
    EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-3f);
  }
}

TEST_F(FlightTest, RulesRestWhileTheBallIsStopped) {
  Airborne(Vec3(-600, 300, 100), Vec3(-5, -1200, 0));
  // Airborne has just set the move state, so the stop has to come after it. The position and fall
  // speed would break both the wall and the cap rule if they were in force.
  ball().SetBallStopState();
  ball().VelocityRules();
  EXPECT_FLOAT_EQ(body().Velocity().y, -1200.0f);
  EXPECT_FLOAT_EQ(body().Position().x, -600.0f);
}

// ---- Stop test ----

TEST_F(FlightTest, TenSlowFramesEndTheFlightEvenWithFastFramesBetween) {
  Airborne(Vec3(0, 300, 150), Vec3(0, 0, 60));
  int slow = 0;
  for (int frame = 0; frame < 40 && scene->EventsOf("land").empty(); ++frame) {
    // Slow frames are 0, 3, 6 and so on, so the tenth is frame 27. The count must add up across
    // the fast frames between them; if it started over, the loop would run out its 40 frames with
    // 14 slow ones and no landing.
    const bool isSlow = frame % 3 == 0;
    body().SetVelocity(isSlow ? Vec3(0.1f, 0.2f, 0.3f) : Vec3(0, 0, 60));
    scene->runtime->Frame(0.02f);
    if (isSlow) ++slow;
  }
  EXPECT_EQ(slow, 10);
  auto lands = scene->EventsOf("land");
  ASSERT_EQ(lands.size(), 1u);
  EXPECT_TRUE(ball().IsBallStopFlag);
  EXPECT_TRUE(body().IsKinematic());
  EXPECT_NEAR(lands[0]["z"].get<float>(), ball().transform().LocalPosition().z, 1e-4f);
}

TEST_F(FlightTest, FramesWithoutAPhysicsStepDoNotCountAsStill) {
  // 1/120 s frames: every other frame runs no physics step and the pose reads unchanged.
  Airborne(Vec3(0, 300, 150), Vec3(0, 0, 60));
  // Half a second of flight at speed 60. If frames with an unchanged pose counted as slow, ten of
  // them would have gathered and landed a fast ball.
  for (int i = 0; i < 60; ++i) scene->runtime->Frame(1.0f / 120.0f);
  EXPECT_TRUE(scene->EventsOf("land").empty());
  EXPECT_EQ(ball().speedStayFrame, 0);
}

TEST_F(FlightTest, FallingBelowMinusFiveEndsTheFlightAtOnce) {
  // At 30 down, a 0.02 frame drops the ball 0.6, so it goes from -4 to below -5 within two frames.
  // The ball is still fast then, so the slow-frame count cannot be what ends the flight.
  Airborne(Vec3(700, -4.0f, 321), Vec3(0, -30, 0), true);
  for (int i = 0; i < 10 && scene->EventsOf("land").empty(); ++i) scene->runtime->Frame(0.02f);
  auto lands = scene->EventsOf("land");
  ASSERT_EQ(lands.size(), 1u);
  EXPECT_LT(lands[0]["y"].get<float>(), -5.0f);
  EXPECT_NEAR(lands[0]["z"].get<float>(), 321.0f, 0.01f);
  EXPECT_TRUE(body().IsKinematic());
  scene->runtime->RunFrames(10);
  // Further frames below the limit must not report the landing again.
  EXPECT_EQ(scene->EventsOf("land").size(), 1u);
}

TEST_F(FlightTest, DistanceIsReportedEveryFrameOfAFlightOnly) {
  std::vector<float> reports;
  ball().distanceUIUpdate.Add([&](float z) { reports.push_back(z); });
  scene->runtime->RunFrames(5);
  EXPECT_TRUE(reports.empty());  // at rest on the tee
  Airborne(Vec3(0, 300, 42), Vec3(0, 0, 10));
  scene->runtime->RunFrames(3);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_GT(reports.back(), 42.0f);
}

// ---- Tap bounce ----

TEST_F(FlightTest, TapBounceUsesTheStrengthOfTheBouncesLeft) {
  ball().JumpStrength = {100.0f, 200.0f, 300.0f};
  // Bounciness 0.2 on a fresh profile: the upgrade factor is 0.5 × (10 × 0.2 − 1) + 1 = 1.5.
  const float expected[] = {300.0f, 200.0f, 100.0f};
  for (int bounce = 0; bounce < 3; ++bounce) {
    // The fall is set again for each bounce, so the speeds do not add up and the drag left by the
    // previous bounce is cleared.
    Airborne(Vec3(0, 300, 100), Vec3(0, -10, 0));
    scene->game->willBounceWhileCollision = true;
    ball().ClickBounce(nullptr);
    EXPECT_EQ(scene->game->curBounceTimes, bounce + 1);
    EXPECT_FALSE(scene->game->willBounceWhileCollision);
    // The push shows only after a step. The first bounce adds 0.5 × 300 × 1.5 × 2.9 × 0.02 = 13.05
    // divided by the mass, then 8.7 and 4.35 for the next two.
    scene->runtime->Frame(0.02f);
    // d = (0, 0.5, 0) after normalising (0, −1, 0) and setting y: the push is upward only.
    // The bounce puts the flight drag back (0.1 on a fresh profile).
    const float dv = 0.5f * expected[bounce] * 1.5f * 2.9f * 0.02f / body().Mass();
    EXPECT_NEAR(body().Velocity().y, (-10.0f + dv) * (1.0f - 0.02f * 0.1f), 1e-3f) << bounce;
  }
  EXPECT_EQ(scene->game->CurMissionManager->MissionValues[GameDefine::CLICK_BOUNCE_TIMES], 3);
  EXPECT_TRUE(ball().IsShowFXElastTrail);
}

TEST_F(FlightTest, TapBounceOnANearlyStillBallIsUsedUpWithoutAPush) {
  // Each component is below 1 although the whole speed is about 1.14.
  Airborne(Vec3(0, 300, 100), Vec3(0.5f, 0.9f, 0.5f));
  scene->game->willBounceWhileCollision = true;
  ball().ClickBounce(nullptr);
  EXPECT_EQ(scene->game->curBounceTimes, 1);
  scene->runtime->Frame(0.02f);
  // The speed is exactly what it was, so the flight drag was not put back either: a drag of 0.1
  // would have taken off 0.0018, more than the tolerance. The tap is spent, but the mission does
  // not count it.
  EXPECT_NEAR(body().Velocity().y, 0.9f, 1e-4f);
  EXPECT_EQ(scene->game->CurMissionManager->MissionValues[GameDefine::CLICK_BOUNCE_TIMES], 0);
}

TEST_F(FlightTest, TapBounceShowsItsEffectWhereTheBallTouched) {
  const auto& shown = fakes::Make<fakes::FakeEffects>("FxManager")->bounces;
  Airborne(Vec3(0, 300, 100), Vec3(0, -10, 20));
  engine::ContactPoint contact;
  contact.point = Vec3(0, 299.8f, 100);
  contact.normal = Vec3(0, 1, 0);
  engine::Collision collision;
  // The span only looks at the local contact, which must therefore outlive the call that reads it.
  collision.contacts = std::span<const engine::ContactPoint>(&contact, 1);
  scene->game->willBounceWhileCollision = true;
  ball().ClickBounce(&collision);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, contact.point);
  EXPECT_EQ(shown[0].second, contact.normal);
}

TEST_F(FlightTest, ContactWithoutAnArmedTapDoesNothing) {
  Airborne(Vec3(0, 300, 100), Vec3(0, -10, 0));
  ball().ClickBounce(nullptr);
  EXPECT_EQ(scene->game->curBounceTimes, 0);
}

// ---- Drag ramp and the last roll ----

TEST_F(FlightTest, DragRampHoldsForASecondThenRisesToOneHundred) {
  Airborne(Vec3(0, 300, 100), Vec3(0, 0, 5));
  body().SetDrag(0.1f);
  ball().startDragTimer();
  // The timer is advanced by hand, so no frames run and no physics step changes the drag in
  // between. The steps add up: 0.9 is still in the hold, 1.5 is halfway through the rise, and 2.2
  // is past the end.
  ball().DragTimer.TimerUpdate(0.9f);
  EXPECT_FLOAT_EQ(body().Drag(), 0.1f);
  ball().DragTimer.TimerUpdate(0.6f);  // 1.5 s
  EXPECT_NEAR(body().Drag(), 0.1f + 99.9f * 0.5f, 1e-3f);
  ball().DragTimer.TimerUpdate(0.7f);  // past the end: the last report is exactly 2 s
  EXPECT_FLOAT_EQ(body().Drag(), 100.0f);
  ball().stopDragTimer();
  // Stopping the timer does not leave the drag at 100; it goes to the game's speed value, and the
  // ball is back in its moving, spinning state.
  EXPECT_FLOAT_EQ(body().Drag(), scene->game->GetSpeed());
  EXPECT_FALSE(ball().IsBallStopFlag);
  EXPECT_TRUE(ball().IsSelfRotation);
}

TEST_F(FlightTest, AnEggIsReleasedIntoItsLastRollWhenSlowAndLow) {
  ball().ChangeBall(12);
  ASSERT_EQ(ball().ColliderType(), 1);
  EXPECT_FLOAT_EQ(ball().curSphereCol->Radius(), 0.27f);
  Airborne(Vec3(0, 0.3f, 100), Vec3(1.0f, 0, 0));
  ball().SpinStep();
  EXPECT_FALSE(ball().IsSelfRotation);
  EXPECT_EQ(body().Constraints(), engine::RigidbodyConstraints::None);
  EXPECT_TRUE(ball().DragTimer.IsTimerStart());
  // The sphere gives way to the capsule, so the egg rolls on its real shape once rotation is no
  // longer frozen.
  EXPECT_FALSE(ball().curSphereCol->Enabled());
  EXPECT_TRUE(ball().curCapsuleCol->Enabled());
}

TEST_F(FlightTest, ARoundBallKeepsSpinningWhenSlow) {
  EXPECT_FLOAT_EQ(ball().curSphereCol->Radius(), 0.2f);
  // The same position and speed as the egg test, so the different result comes from the ball's
  // shape alone.
  Airborne(Vec3(0, 0.3f, 100), Vec3(1.0f, 0, 0));
  ball().SpinStep();
  EXPECT_TRUE(ball().IsSelfRotation);
  EXPECT_EQ(body().Constraints(), engine::RigidbodyConstraints::FreezeRotation);
  EXPECT_FALSE(ball().DragTimer.IsTimerStart());
}

TEST_F(FlightTest, EggKickEndsTumblingAndStaysDynamic) {
  ball().ChangeBall(27);
  scene->FreezeSweepAt(0.0f);
  auto land = scene->KickAndLand();
  ASSERT_TRUE(land.has_value());
  EXPECT_GT(land->z, 100.0f);
  // An egg is not frozen like a round ball: the landing is reported while its body can still move,
  // held back by the rising drag.
  EXPECT_FALSE(body().IsKinematic());
  EXPECT_FALSE(ball().IsSelfRotation);
  EXPECT_TRUE(ball().curCapsuleCol->Enabled());
  EXPECT_GT(body().Drag(), scene->game->GetSpeed());  // its drag was ramping up
}

TEST_F(FlightTest, SpinRollsTheBallForwardAboutTheSideAxis) {
  Airborne(Vec3(0, 300, 100), Vec3(0, 0, 10));
  ball().SpinStep();
  EXPECT_NEAR(ball().rotateDir.x, 1.0f, 1e-6f);
  // 10 × 0.02 × 8 = 1.6 degrees about +x.
  const engine::Quat q = body().Rotation();
  // The angle carries no direction, which is why the axis is checked separately through rotateDir.
  EXPECT_NEAR(glm::degrees(glm::angle(q)), 1.6f, 1e-3f);
}

// ---- Launch and reset ----

TEST_F(FlightTest, LaunchSetsFlightStateAndTheResetReturnsToTheTee) {
  scene->FreezeSweepAt(0.0f);
  ball().SwingTheBall();
  EXPECT_FALSE(ball().IsBallStopFlag);
  EXPECT_TRUE(ball().IsSelfRotation);
  EXPECT_FALSE(body().IsKinematic());
  EXPECT_FLOAT_EQ(body().Drag(), 0.1f);
  EXPECT_TRUE(scene->game->canClickBounce);
  EXPECT_FALSE(ball().willCollisionCars);  // Perfect: passes through cars
  EXPECT_EQ(ball().gameObject().Layer(), Ball::PASS_BALL_LAYER);
  EXPECT_TRUE(ball().perfectTrail->ActiveSelf());
  scene->runtime->RunFrames(60);
  EXPECT_GT(ball().transform().Position().z, 20.0f);

  // The reset comes in mid-flight, so it has to undo the motion, the trail and the flight state
  // without a landing first. The ten frames afterwards show that no leftover speed or gravity
  // moves the ball off the tee.
  ball().ResetBallState();
  EXPECT_EQ(ball().transform().LocalPosition(), Ball::BALL_GENERATE_POINT);
  EXPECT_TRUE(body().IsKinematic());
  EXPECT_TRUE(ball().IsBallStopFlag);
  EXPECT_FALSE(ball().perfectTrail->ActiveSelf());
  scene->runtime->RunFrames(10);
  EXPECT_EQ(ball().transform().LocalPosition(), Ball::BALL_GENERATE_POINT);
}

TEST_F(FlightTest, NormalLaunchIsSolidForCars) {
  // A sweep of 1 is a Normal hit, so the launch takes the other branch: solid layer and no trail.
  scene->FreezeSweepAt(1.0f);
  ball().SwingTheBall();
  EXPECT_TRUE(ball().willCollisionCars);
  EXPECT_EQ(ball().gameObject().Layer(), Ball::SOLID_BALL_LAYER);
  EXPECT_FALSE(ball().perfectTrail->ActiveSelf());
}

}  // namespace

namespace {

// A ball with no game controller or swing in its scene: asking for them creates none.
TEST(BallAlone, WithoutAControllerNothingIsCreatedAndTheBallStaysOnTheTee) {
  engine::PlayerPrefs::Close();
  content::RegisterAll();
  DataManager::InitData();
  engine::Runtime runtime;
  Ball* ball = content::BuildBall()->GetComponent<Ball>();
  runtime.RunFrames(2);
  // These three calls would normally reach the controller or the swing. They have to cope with
  // finding neither, and must not create one as a side effect.
  ball->ResetBallState();
  ball->SwingTheBall();
  ball->ClickBounce(nullptr);
  GameController::gameState = GameState::Run;
  runtime.RunFrames(20);  // the stop test runs its course and lands the resting ball
  // The state is static and outlives this runtime, so it is put back for whatever test runs next.
  GameController::gameState = GameState::Normal;
  EXPECT_EQ(engine::FindObjectOfType<GameController>(true), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<SwingController>(true), nullptr);
  EXPECT_TRUE(ball->ballRigid->IsKinematic()) << "not kicked";
  EXPECT_NEAR(glm::distance(ball->transform().Position(), Ball::BALL_GENERATE_POINT), 0.0f, 1e-4f);
  engine::PlayerPrefs::Close();
}

}  // namespace
