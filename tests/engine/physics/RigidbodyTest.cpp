/*
 * Pins down how a single body moves: the per-step arithmetic of gravity, drag and forces, and the
 * rules for kinematic, frozen, sleeping, disabled and teleported bodies. The tests set a body up,
 * run a known number of 0.02 s steps and compare with values worked out by hand or by a small
 * reference loop. Later tests cover which body a collider belongs to as objects are built,
 * parented, detached or disabled. Much of the checking depends on the order inside a step, where
 * velocity is updated before position.
 */
#include <cmath>

#include "PhysicsTest.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct DragCase {
  float drag;
};

class DragRule : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

}  // namespace

// Each step: v ← (v + g·dt)·max(0, 1 − dt·drag), then x ← x + v·dt.
TEST_P(DragRule, FallingSphereFollowsThePerStepRule) {
  const float drag = GetParam().drag;
  Rigidbody* body = Ball("Ball", Vec3(0, 1000, 0), 0.2f);
  body->SetDrag(drag);
  body->SetVelocity(Vec3(3.0f, 20.0f, 40.0f));
  // The clamp matters for drag 100: 1 − 0.02 · 100 = −1 would turn the ball around, so keep
  // becomes 0 and the ball stops dead. Drag 49 stays just above it, with keep = 0.02.
  const double dt = 0.02, keep = std::max(0.0, 1.0 - dt * drag);
  glm::dvec3 v(3.0, 20.0, 40.0), x(0.0, 1000.0, 0.0);
  for (int step = 0; step < 100; ++step) {
    Steps(1);
    // The reference runs in double so that its own rounding does not build up over the 100 steps.
    // With drag 2.5 the first step gives vy = (20 − 0.1962) · 0.95 = 18.81; applying drag before
    // gravity would give 18.80 and fail.
    v = (v + glm::dvec3(0.0, -9.81, 0.0) * dt) * keep;
    x += v * dt;
    const Vec3 got = body->Velocity();
    ASSERT_NEAR(got.x, v.x, 1e-5 * (1.0 + std::abs(v.x))) << "step " << step;
    ASSERT_NEAR(got.y, v.y, 1e-5 * (1.0 + std::abs(v.y))) << "step " << step;
    ASSERT_NEAR(got.z, v.z, 1e-5 * (1.0 + std::abs(v.z))) << "step " << step;
    // The tolerance is wider here because neighbouring floats near 1000 are already about 0.00006
    // apart.
    ASSERT_NEAR(body->transform().Position().y, x.y, 1e-3) << "step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Drags, DragRule,
                         ::testing::Values(DragCase{0.0f}, DragCase{0.3f}, DragCase{2.5f}, DragCase{49.0f},
                                           DragCase{100.0f}));

TEST_F(PhysicsTest, ChangingDragMidFlightAppliesFromTheNextStep) {
  Rigidbody* body = Ball("Ball", Vec3(0, 1000, 0));
  body->SetUseGravity(false);
  body->SetVelocity(Vec3(0, 0, 10));
  Steps(1);
  EXPECT_NEAR(body->Velocity().z, 10.0f, 1e-5f);
  body->SetDrag(10.0f);
  Steps(1);
  // keep = 1 − 0.02 · 10 = 0.8, so 10 becomes 8.
  EXPECT_NEAR(body->Velocity().z, 8.0f, 1e-5f);
}

namespace {
struct ForceCase {
  ForceMode mode;
  float expected;  // x velocity after one step, mass 2, input 10
};
class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};
}  // namespace

TEST_P(ForceModes, ChangeTheVelocityAsTheModeSays) {
  Rigidbody* body = Ball("Ball", Vec3(0, 100, 0));
  body->SetUseGravity(false);
  body->SetMass(2.0f);
  body->AddForce(Vec3(10, 0, 0), GetParam().mode);
  Steps(1);
  EXPECT_NEAR(body->Velocity().x, GetParam().expected, 1e-5f);
  // A force acts for one step only.
  Steps(3);
  // A force that stayed on would show here: in Force mode the speed would have grown from 0.1 to
  // 0.4 after four steps.
  EXPECT_NEAR(body->Velocity().x, GetParam().expected, 1e-5f);
}

// Force divides by the mass and scales by the step, Acceleration skips the mass, Impulse skips the
// step, and VelocityChange skips both: 0.1, 0.2, 5 and 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(PhysicsTest, GravityCanBeSwitchedOffPerBody) {
  Rigidbody* floating = Ball("Floating", Vec3(0, 10, 0));
  floating->SetUseGravity(false);
  Rigidbody* falling = Ball("Falling", Vec3(5, 10, 0));
  Steps(10);
  EXPECT_FLOAT_EQ(floating->transform().Position().y, 10.0f);
  // Moving with the already updated velocity drops the ball 9.81 · 0.02² · 55 = 0.216 m in ten
  // steps, to 9.784. The textbook ½·g·t² gives 0.196 m and would miss this bound.
  EXPECT_LT(falling->transform().Position().y, 9.8f);
  EXPECT_EQ(Physics::Gravity(), Vec3(0.0f, -9.81f, 0.0f));
}

TEST_F(PhysicsTest, KinematicBodyIgnoresGravityAndForcesUntilReleased) {
  Rigidbody* body = Ball("Ball", Vec3(0, 10, 0));
  body->SetKinematic(true);
  body->AddForce(Vec3(0, 0, 1000), ForceMode::Impulse);
  Steps(10);
  EXPECT_EQ(body->transform().Position(), Vec3(0, 10, 0));
  body->SetKinematic(false);
  // One metre per second for ten steps carries the ball 0.2 m along z, twice what the check below
  // asks for.
  body->AddForce(Vec3(0, 0, 1), ForceMode::VelocityChange);
  Steps(10);
  EXPECT_LT(body->transform().Position().y, 9.9f);
  EXPECT_GT(body->transform().Position().z, 0.1f);
}

TEST_F(PhysicsTest, KinematicMovePositionPushesADynamicBody) {
  Rigidbody* ball = Ball("Ball", Vec3(0, 0.5f, 2), 0.5f);
  ball->SetUseGravity(false);
  auto* pusher = Box("Pusher", Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
  Rigidbody* kinematic = pusher->AddComponent<Rigidbody>();
  kinematic->SetKinematic(true);
  for (int i = 1; i <= 50; ++i) {
    // Each target is 0.1 m further on, which amounts to 5 m/s. The pusher's front face reaches the
    // ball when its centre is at z = 1, and ends at 5.5, so a ball centre beyond 5.5 was pushed
    // and not passed through.
    kinematic->MovePosition(Vec3(0, 0.5f, 0.1f * static_cast<float>(i)));
    Steps(1);
  }
  EXPECT_NEAR(pusher->transform().Position().z, 5.0f, 1e-4f);
  EXPECT_GT(ball->transform().Position().z, 5.5f);
  EXPECT_GT(ball->Velocity().z, 1.0f);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBodyKeepingItsVelocity) {
  Rigidbody* body = Ball("Ball", Vec3(0, 100, 0));
  body->SetUseGravity(false);
  body->SetVelocity(Vec3(0, 0, 5));
  Steps(5);
  body->transform().SetPosition(Vec3(50, 100, 3000));
  Steps(1);
  EXPECT_NEAR(body->transform().Position().x, 50.0f, 1e-4f);
  // The step takes over the new pose first and then moves the body by 5 · 0.02 = 0.1 m.
  EXPECT_NEAR(body->transform().Position().z, 3000.1f, 1e-3f);
  EXPECT_NEAR(body->Velocity().z, 5.0f, 1e-5f);
  // Unlike the transform write above, this is checked without a step in between: the transform and
  // the body must agree at once.
  body->SetPosition(Vec3(1, 2, 3));
  EXPECT_EQ(body->transform().Position(), Vec3(1, 2, 3));
  EXPECT_EQ(body->Position(), Vec3(1, 2, 3));
}

TEST_F(PhysicsTest, FrozenRotationKeepsTheBodyFromTurning) {
  Rigidbody* body = Ball("Ball", Vec3(0, 100, 0));
  body->SetUseGravity(false);
  body->SetConstraints(RigidbodyConstraints::FreezeRotation);
  body->AddTorque(Vec3(5, 5, 5), ForceMode::Impulse);
  body->SetAngularVelocity(Vec3(3, 0, 0));
  Steps(5);
  // Both the torque and the velocity set directly have to be cancelled by the constraint, hence
  // the exact zero.
  EXPECT_EQ(body->AngularVelocity(), Vec3(0.0f));
  body->SetConstraints(RigidbodyConstraints::None);
  body->AddTorque(Vec3(0, 1, 0), ForceMode::VelocityChange);
  Steps(1);
  EXPECT_GT(body->AngularVelocity().y, 0.9f);
}

TEST_F(PhysicsTest, AngularDragFollowsThePerStepRule) {
  Rigidbody* body = Ball("Ball", Vec3(0, 100, 0));
  body->SetUseGravity(false);
  body->SetAngularDrag(5.0f);
  body->SetAngularVelocity(Vec3(0, 2, 0));
  Steps(1);
  // The same rule as for linear drag: 2 · (1 − 0.1) = 1.8.
  EXPECT_NEAR(body->AngularVelocity().y, 2.0f * (1.0f - 0.02f * 5.0f), 1e-5f);
}

TEST_F(PhysicsTest, ARestingBodySleepsUnlessSleepingIsOff) {
  Floor();
  Rigidbody* sleepy = Ball("Sleepy", Vec3(0, 0.5f, 0));
  Rigidbody* awake = Ball("Awake", Vec3(5, 0.5f, 0));
  awake->SetSleepingAllowed(false);
  // Both balls start touching the floor, so these 5 s are spent at rest and sleeping is the one
  // difference between them.
  Steps(250);
  EXPECT_TRUE(sleepy->IsSleeping());
  EXPECT_FALSE(awake->IsSleeping());
  sleepy->AddForce(Vec3(0, 5, 0), ForceMode::VelocityChange);
  // Checked before another step runs, because adding a force has to wake the body immediately.
  EXPECT_FALSE(sleepy->IsSleeping());
}

TEST_F(PhysicsTest, BadValuesAreRejectedWithAMessage) {
  LogCapture log;
  Rigidbody* body = Ball("Ball", Vec3(0, 10, 0));
  body->SetMass(-1.0f);
  body->SetDrag(std::nanf(""));
  // A rejected call leaves the earlier value in place, here the defaults of 1 and 0.
  EXPECT_FLOAT_EQ(body->Mass(), 1.0f);
  EXPECT_FLOAT_EQ(body->Drag(), 0.0f);
  EXPECT_TRUE(log.Contains("Rigidbody.SetMass on 'Ball'"));
  EXPECT_TRUE(log.Contains("Rigidbody.SetDrag on 'Ball'"));
  auto* sphere = body->GetComponent<SphereCollider>();
  sphere->SetRadius(0.0f);
  EXPECT_FLOAT_EQ(sphere->Radius(), 0.5f);
  EXPECT_TRUE(log.Contains("SphereCollider.SetRadius"));
}

TEST_F(PhysicsTest, TheFirstBodyAddsTheWorldToItsRuntime) {
  // The world does not exist until something needs it; building the first ball creates it, and
  // later objects must find that same one.
  EXPECT_EQ(runtime->GetSystem<PhysicsWorld>(), nullptr);
  Ball("Ball", Vec3(0));
  PhysicsWorld* world = runtime->GetSystem<PhysicsWorld>();
  ASSERT_NE(world, nullptr);
  Ball("Other", Vec3(3, 0, 0));
  EXPECT_EQ(&PhysicsWorld::Of(*runtime), world);
  // A ball has both a collider and a body, yet it counts as one object.
  EXPECT_EQ(world->ObjectCount(), 2);
}

namespace {

TEST_F(PhysicsTest, BodiesBuiltInABuildScopeTakeTheirChildColliders) {
  Floor();
  Rigidbody* body = nullptr;
  {
    BuildScope scope;
    auto* ball = GameObject::Create("Ball");
    ball->transform().SetPosition(Vec3(0, 3, 0));
    // The body is added before its own collider and before the child's, so neither exists yet when
    // it is created. The block closes the scope before the first step.
    body = ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto* child = GameObject::Create("Ball_Trigger", ball);
    child->AddComponent<SphereCollider>()->SetTrigger(true);
  }
  Steps(100);
  // The ball rests at its solid radius of 0.25, so the trigger child belongs to the body without
  // holding it up.
  EXPECT_NEAR(body->transform().Position().y, 0.25f, 0.03f);
  EXPECT_EQ(body->transform().Find("Ball_Trigger")->gameObject().GetComponent<SphereCollider>()->AttachedRigidbody(),
            body);
}

TEST_F(PhysicsTest, AColliderParentedUnderABodyJoinsItAndLeavesWhenTakenAway) {
  Rigidbody* ball = Ball("Ball", Vec3(0, 10, 0), 0.25f);
  ball->SetUseGravity(false);
  ball->SetVelocity(Vec3(0, 0, 5));
  GameObject* model = Box("Model", Vec3(0), Vec3(1, 1, 1));  // an instantiated model, made at the origin
  auto* box = model->GetComponent<BoxCollider>();
  // Passing false keeps the local pose of zero, which centres the box on the ball instead of
  // leaving it at the origin.
  model->transform().SetParent(&ball->transform(), false);
  Steps(10);
  EXPECT_EQ(box->AttachedRigidbody(), ball);
  RaycastHit hit;
  // At x = 0.4 the ray misses the sphere of radius 0.25 but meets the box, which reaches 0.5, and
  // it finds the box only if it has travelled with the ball.
  ASSERT_TRUE(Physics::Raycast(Vec3(0.4f, 20, ball->transform().Position().z), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider, box);
  model->transform().SetParent(nullptr, true);
  Steps(1);
  EXPECT_EQ(box->AttachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, ADisabledBodyLeavesItsCollidersStaticUntilEnabledAgain) {
  Floor();
  Rigidbody* ball = Ball("Ball", Vec3(0, 3, 0));
  ball->SetEnabled(false);
  Steps(30);
  EXPECT_EQ(ball->transform().Position().y, 3.0f);
  EXPECT_EQ(ball->GetComponent<SphereCollider>()->AttachedRigidbody(), nullptr);
  ball->SetEnabled(true);
  // The 2.5 m fall takes about 0.71 s, or 36 steps, which leaves the rest for settling.
  Steps(60);
  EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.03f);
}

}  // namespace
