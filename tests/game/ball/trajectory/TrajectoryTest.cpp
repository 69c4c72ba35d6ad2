// The flight prediction and the time scale it picks.
#include <gtest/gtest.h>

#include "game/ball/RigidbodyExtension.h"
#include "tests/game/ball/support/BallScene.h"

namespace {

using engine::Vec3;

TEST(RigidbodyExtensionTest, ChunkStepsFollowTheIntegrationRule) {
  engine::Runtime runtime;
  // An acceleration along one axis with a start velocity on all three shows that drag scales every
  // component while gravity touches y alone.
  const Vec3 a(0, -10, 0);
  // ⌈2.5⌉ = 3 steps of v ← (v + a·t)·k, x ← x + v·t + a·t²/2.
  Vec3 x(0, 100, 0), v(1, 2, 3);
  // The drag factor for one step is 1 - 0.02 × 0.5 = 0.99. The loop updates v before x, so each
  // move already uses the damped new velocity; swapping the two lines would give another path.
  const float t = 0.02f, k = 1.0f - t * 0.5f;
  for (int i = 0; i < 3; ++i) {
    v = (v + a * t) * k;
    x = x + v * t + 0.5f * a * t * t;
  }
  const auto out = RigidbodyExtension::CalculateNewPos(Vec3(0, 100, 0), Vec3(1, 2, 3), a, 0.5f, 2.5f);
  EXPECT_NEAR(glm::distance(out[0], x), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(out[1], v), 0.0f, 1e-5f);
  // Zero steps must hand the start position and velocity back untouched, hence the exact
  // comparison instead of a tolerance.
  const auto none = RigidbodyExtension::CalculateNewPos(Vec3(1, 2, 3), Vec3(4, 5, 6), a, 0.5f, 0.0f);
  EXPECT_EQ(none[0], Vec3(1, 2, 3));
  EXPECT_EQ(none[1], Vec3(4, 5, 6));
}

TEST(RigidbodyExtensionTest, DragAtOrAboveOneStepStopsTheVelocityEveryStep) {
  engine::Runtime runtime;
  const Vec3 a(0, -10, 0);
  // Drag 60 over a 0.02 s step gives 1 - 1.2 = -0.2. The expected velocity is exactly zero, so the
  // factor has to stop at 0 and not turn the body round.
  const auto out = RigidbodyExtension::CalculateNewPos(Vec3(0, 50, 0), Vec3(30, 0, 0), a, 60.0f, 5.0f);
  EXPECT_EQ(out[1], Vec3(0.0f));
  // With the velocity held at zero, the a·t²/2 term is what still moves the body: five steps of
  // -0.002 m take y from 50 to 49.99.
  EXPECT_NEAR(out[0].y, 50.0f + 5 * 0.5f * -10.0f * 0.0004f, 1e-5f);
  EXPECT_EQ(out[0].x, 0.0f);
}

TEST(RigidbodyExtensionTest, PredictedVelocityMatchesTheSimulatedBody) {
  balltest::KickScene scene;
  Ball& ball = *scene.ball;
  engine::Rigidbody& rb = *ball.ballRigid.Get();
  rb.SetKinematic(false);
  rb.SetUseGravity(true);
  rb.SetDrag(0.1f);
  ball.SetBallMoveState();
  rb.SetPosition(Vec3(0, 5000, 0));  // far above everything
  const Vec3 force(0, 6000, 12000);
  // Force over mass times one 0.02 s step is the speed the kick adds, which is how a force becomes
  // a start velocity for the prediction.
  const auto predicted = RigidbodyExtension::CalculateNewPos(rb.Position(), (force / rb.Mass()) * 0.02f,
                                                             engine::Physics::Gravity(), rb.Drag(), 200.0f);
  // The body starts from rest so that the force added next is its one source of launch speed, as
  // in the prediction.
  rb.SetVelocity(Vec3(0.0f));
  rb.AddForce(force);
  // The prediction takes the kick's speed before the first step's drag; the body gains it inside
  // that step: after 200 steps both have taken 200 drag factors and 200 gravity steps (the
  // prediction one gravity step more), so they differ by about one step of gravity.
  for (int i = 0; i < 200; ++i) scene.runtime->Frame(0.02f);
  EXPECT_NEAR(rb.Velocity().z, predicted[1].z, 0.05f);
  // The extra gravity step shows up in y, so y gets ten times the tolerance of z.
  EXPECT_NEAR(rb.Velocity().y, predicted[1].y, 0.5f);
}

// One row of the time scale table. A chunk is 200 steps of 0.02 s, so the body falls 4 m in each;
// from 82 m it is at 2 m after chunk 19 and at -2 m after chunk 20, which gives 20. The heights
// cross zero in mid-chunk, so rounding cannot shift the count.
struct ScaleCase {
  float startHeight;  // falling at 1 m/s with no gravity: below 0 after startHeight / 4 chunks
  int chunks;
  float timeScale;
};

TEST(TrajectoryTest, TimeScaleFollowsThePredictedChunkCount) {
  const ScaleCase cases[] = {
      {2.0f, 0, 0.8f}, {30.0f, 7, 0.8f}, {82.0f, 20, 2.0f}, {162.0f, 40, 3.5f}, {122.0f, 30, 3.0f}};
  for (const auto& c : cases) {
    balltest::KickScene scene;
    engine::Rigidbody& rb = *scene.ball->ballRigid.Get();
    rb.SetKinematic(false);
    rb.SetUseGravity(false);
    rb.SetDrag(0.0f);
    scene.ball->SetBallMoveState();
    rb.SetPosition(Vec3(0, c.startHeight, 0));
    rb.SetVelocity(Vec3(0, -1, 0));
    Trajectory& trajectory = *scene.ball->CurTrajectory.Get();
    trajectory.ScaleTimeToSpeed(rb, Vec3(0.0f), 10);
    EXPECT_EQ(trajectory.LastChunkCount(), c.chunks) << c.startHeight;
    EXPECT_FLOAT_EQ(trajectory.TimeMultiplier, c.timeScale) << c.startHeight;
  }
}

TEST(TrajectoryTest, KinematicBodyIsPredictedFromRestMovedOnlyByTheForce) {
  engine::Runtime runtime;
  engine::GameObject* object = engine::GameObject::Create("Body");
  auto* rb = object->AddComponent<engine::Rigidbody>();
  rb->SetKinematic(true);
  rb->SetMass(2.0f);
  object->transform().SetPosition(Vec3(0, 10, 0));
  runtime.Frame(0.02f);
  int n = -1;
  const Vec3 end = RigidbodyExtension::CalculateMovement(*rb, 150, 50.0f, Vec3(0.0f), Vec3(0, 0, 100), n);
  // The count is the zero-based index of the last chunk, so 600 chunks give 599.
  EXPECT_EQ(n, 599);  // never below 0: every chunk taken
  EXPECT_NEAR(end.y, 10.0f, 1e-4f);
  // 100 / 2 × 0.02 = 1 m/s for 600 × 200 steps of 0.02 s (single precision over 120,000 steps).
  EXPECT_NEAR(end.z, 2400.0f, 5.0f);
}

TEST(TrajectoryTest, TheChangeStartsAfterTheKickersWaitAndTheStopPutsItBack) {
  balltest::KickScene scene;
  scene.FreezeSweepAt(0.0f);
  scene.ball->SwingTheBall();
  Trajectory& trajectory = *scene.ball->CurTrajectory.Get();
  // Read before any frame runs, so the kick must have chosen its multiplier by the time
  // SwingTheBall returns.
  const float target = trajectory.TimeMultiplier;
  EXPECT_GE(target, 0.8f);
  for (int i = 0; i < 24; ++i) scene.runtime->RunFrames(1);  // 0.4 s
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  for (int i = 0; i < 60 * 3; ++i) scene.runtime->RunFrames(1);
  EXPECT_NEAR(engine::Time::TimeScale(), target, 1e-5f);
  trajectory.Reset();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(trajectory.TimeMultiplier, 1.0f);
  // Half a second more shows that nothing left over from the change writes the time scale after
  // the reset.
  scene.runtime->RunFrames(30);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST(TrajectoryTest, AStopDuringTheChangeLeavesTimeScaleOne) {
  balltest::KickScene scene;
  Trajectory& trajectory = *scene.ball->CurTrajectory.Get();
  // Setting the multiplier by hand starts the change without a kick or a prediction.
  trajectory.TimeMultiplier = 3.5f;
  trajectory.SetTimeScale();
  scene.runtime->RunFrames(30);
  EXPECT_GT(engine::Time::TimeScale(), 1.0f);
  trajectory.Reset();
  // A change that survived the reset would push the scale away from 1 again during these frames.
  scene.runtime->RunFrames(200);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
