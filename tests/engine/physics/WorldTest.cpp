/*
 * Exercises the physics world as a whole: ray queries, the layer matrix, repeatable runs, great
 * distances, fast bodies, mesh and capsule shapes, and static colliders that move. The tests build
 * a small scene, step it or query it directly, and compare with positions that follow from the
 * geometry. Several query right after a transform changed, since a query has to see the new pose
 * without waiting for a step. The determinism test is the exception to the shared fixture: it runs
 * its scene twice, each time in a Runtime of its own.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "PhysicsTest.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

using namespace engine;

namespace {

TEST_F(PhysicsTest, RaycastFindsTheClosestColliderOnTheMaskedLayers) {
  Box("Near", Vec3(0, 0, 10), Vec3(2, 2, 2), 8);
  Box("Far", Vec3(0, 0, 20), Vec3(2, 2, 2), 0);
  auto* trigger = Box("Zone", Vec3(0, 0, 5), Vec3(2, 2, 2), 0);
  trigger->GetComponent<BoxCollider>()->SetTrigger(true);

  RaycastHit hit;
  // The direction has length 2 but the distance still comes out as 9, so distances are in world
  // units and not multiples of the given vector. Near is centred at 10 with a half size of 1,
  // which puts its face at 9.
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 2), hit, 100.0f, ~0, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Near");
  EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 9.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform(), &hit.collider->transform());

  // Clearing bit 8 hides Near, so the ray goes on to Far behind it.
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100.0f, ~(1 << 8), QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Far");
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 8.5f, ~0, QueryTriggerInteraction::Ignore));
  // A miss clears the result, so the Far hit from the call before does not linger.
  EXPECT_EQ(hit.collider, nullptr);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100.0f, 1 << 3));

  // Triggers count unless the query or the global setting says otherwise.
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit));
  // Zone's face at z = 4 comes before Near's at 9, so it wins as soon as triggers count.
  EXPECT_EQ(hit.collider->gameObject().Name(), "Zone");
  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Near");
}

TEST_F(PhysicsTest, RaycastReportsTheBodyAndSeesMovedColliders) {
  Rigidbody* ball = Ball("Ball", Vec3(0, 10, 0), 0.5f);
  ball->SetKinematic(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.rigidbody, ball);
  EXPECT_EQ(hit.transform(), &ball->transform());
  EXPECT_NEAR(hit.point.y, 10.5f, 1e-4f);

  GameObject* piece = Box("Piece", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
  // Moved right after it was built, with no step before the ray, so the query itself has to pick
  // up the new pose.
  piece->transform().SetPosition(Vec3(0, -0.5f, 5000));
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 5000), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Piece");
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, RaycastRejectsAZeroDirection) {
  LogCapture log;
  RaycastHit hit;
  Box("Box", Vec3(0), Vec3(1));
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0), hit));
  EXPECT_TRUE(log.Contains("Physics.Raycast"));
  // The direction is valid here and points at the box; a length of zero is what makes it miss.
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 0.0f));
}

TEST_F(PhysicsTest, TheCollisionMatrixIsSymmetricAndValidated) {
  LogCapture log;
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 7));
  Physics::IgnoreLayerCollision(3, 7);
  // Set as (3, 7) and read as (7, 3), then cleared in the swapped order, so the pair must share
  // one setting.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(7, 3));
  Physics::IgnoreLayerCollision(7, 3, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 7));
  // The last valid layer is 31, so 32 is the first value past the end.
  Physics::IgnoreLayerCollision(32, 1);
  EXPECT_TRUE(log.Contains("layers must be 0-31, got 32 and 1"));
}

TEST_F(PhysicsTest, IgnoringALayerPairDropsContactsAlreadyMade) {
  Floor();
  Rigidbody* ball = Ball("Ball", Vec3(0, 0.5f, 0), 0.5f, 5);
  Steps(10);
  EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.03f);
  Physics::IgnoreLayerCollision(5, 0);
  Steps(10);
  // From 0.5, ten steps of free fall end at 0.5 − 0.216 = 0.284. Holding the old contact for just
  // one more step would leave the ball at 0.323 and fail.
  EXPECT_LT(ball->transform().Position().y, 0.3f);
}

// Runs a small scene of bouncing, spinning, colliding bodies; returns every position of every step.
std::vector<Vec3> RunScene() {
  // The runtime is local, so a second call starts from nothing and any difference has to come from
  // the simulation itself.
  Runtime runtime;
  auto floorMaterial = std::make_shared<PhysicMaterial>(0.4f, 0.7f);
  auto* floor = GameObject::Create("Floor");
  floor->transform().SetPosition(Vec3(0, -0.5f, 0));
  floor->AddComponent<BoxCollider>()->SetSize(Vec3(100, 1, 100));
  floor->GetComponent<BoxCollider>()->SetSharedMaterial(floorMaterial);
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 12; ++i) {
    auto* object = GameObject::Create("Body");
    // The bodies start 1.1 m apart in height, enough to clear each other, while the small sideways
    // offsets make them land on one another instead of beside.
    object->transform().SetPosition(
        Vec3(0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 4)));
    if (i % 2)
      object->AddComponent<SphereCollider>()->SetRadius(0.5f);
    else
      object->AddComponent<BoxCollider>()->SetSize(Vec3(0.8f));
    auto* body = object->AddComponent<Rigidbody>();
    body->SetVelocity(Vec3(0.5f * static_cast<float>(i % 5) - 1.0f, 0, 1));
    body->SetAngularVelocity(Vec3(0.1f * static_cast<float>(i), 0.3f, 0));
    bodies.push_back(body);
  }
  // A ball as the game kicks it: kinematic on a tee, released with a one-step force, swept,
  // rotation frozen and spun by its transform, switching layers, with a riding trigger.
  auto* ballObject = GameObject::Create("Ball");
  ballObject->transform().SetPosition(Vec3(0, 20.4f, -20));
  ballObject->AddComponent<SphereCollider>()->SetRadius(0.2f);
  auto* ball = ballObject->AddComponent<Rigidbody>();
  ball->SetKinematic(true);
  ball->SetSleepingAllowed(false);
  ball->SetDetectionMode(CollisionDetectionMode::Continuous);
  auto* trigger = GameObject::Create("Ball_Trigger", ballObject)->AddComponent<SphereCollider>();
  trigger->SetRadius(0.6f);
  trigger->SetTrigger(true);
  bodies.push_back(ball);

  std::vector<Vec3> positions;
  for (int step = 0; step < 300; ++step) {
    // Kinematic mode goes off before the force is added, since a kinematic body ignores forces.
    // With the default mass of 1, one step of it gives 300 · 0.02 = 6 m/s up and 900 · 0.02 = 18
    // m/s along z.
    if (step == 10) {
      ball->SetKinematic(false);
      ball->SetConstraints(RigidbodyConstraints::FreezeRotation);
      ball->SetVelocity(Vec3(0));
      ball->AddForce(Vec3(15, 300, 900));
    }
    if (step == 60) ballObject->SetLayer(19);
    if (step == 120) ballObject->SetLayer(12);
    // Writes the transform of a moving body before the frame, so the run also covers poses passed
    // from the transform to the world in mid-flight.
    if (step > 10) ballObject->transform().Rotate(Vec3(7, 0, 0), true);
    runtime.Frame(0.02f);
    for (Rigidbody* body : bodies) positions.push_back(body->transform().Position());
    // The kicked ball's velocity goes into the same list, so a step adds 14 entries: 13 positions
    // and this. A failing sample i therefore belongs to step i / 14.
    positions.push_back(ball->Velocity());
  }
  return positions;
}

TEST(PhysicsDeterminism, TheSameRunTwiceGivesIdenticalPositions) {
  const std::vector<Vec3> first = RunScene();
  const std::vector<Vec3> second = RunScene();
  // Must stop the test on a mismatch, because the loop below indexes both lists by the first one's
  // size.
  ASSERT_EQ(first.size(), second.size());
  // Compares exactly, without a tolerance, so that the smallest drift between the runs is caught.
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "sample " << i;
}

TEST_F(PhysicsTest, ABall100KilometresDownTheRoadRestsOnABoxThere) {
  Box("Road", Vec3(0, -0.5f, 100000.0f), Vec3(20, 1, 40));
  Rigidbody* ball = Ball("Ball", Vec3(0, 3, 100000.0f), 0.2f);
  ball->SetSleepingAllowed(false);
  // At 30 m/s the ball covers 0.6 m a step, more than its own diameter of 0.4.
  ball->SetDetectionMode(CollisionDetectionMode::Continuous);
  // Rotation frozen, as in flight: it lands fast, slides a little and stops.
  ball->SetConstraints(RigidbodyConstraints::FreezeRotation);
  ball->SetVelocity(Vec3(0, -30, 2));
  Steps(300);
  // Floats near 100000 are about 0.008 apart, so a simulation kept in plain floats would be coarse
  // along z at this distance.
  EXPECT_NEAR(ball->PrecisePosition().y, 0.2, 0.02);
  EXPECT_LT(glm::length(ball->Velocity()), 0.05f);
  EXPECT_NEAR(ball->transform().Position().z, 100000.0f, 5.0f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 100000.0f), Vec3(0, -1, 0), hit, 20.0f));
  EXPECT_EQ(hit.rigidbody, ball);
}

TEST_F(PhysicsTest, AFastSweptBallStopsAtAThinWallAndBouncesOffIt) {
  auto material = std::make_shared<PhysicMaterial>(0.0f, 0.5f);
  auto* wall = Box("Wall", Vec3(0, 0, 20), Vec3(10, 10, 0.1f));
  wall->GetComponent<BoxCollider>()->SetSharedMaterial(material);
  Rigidbody* swept = Ball("Swept", Vec3(0, 0, 0), 0.2f);
  swept->GetComponent<SphereCollider>()->SetSharedMaterial(material);
  swept->SetUseGravity(false);
  swept->SetDetectionMode(CollisionDetectionMode::Continuous);
  swept->SetVelocity(Vec3(0, 0, 300));  // 6 m a step
  Steps(10);
  // The wall is reached during the fourth step, from 18 towards 24, so the remaining steps run
  // after the bounce.
  EXPECT_LT(swept->transform().Position().z, 20.0f);
  // Ball and wall share a bounciness of 0.5, so 300 comes back as about −150.
  EXPECT_NEAR(swept->Velocity().z, -150.0f, 15.0f);

  // Offset by 3 m in x, which is still in front of the wall but clear of the first ball.
  Rigidbody* discrete = Ball("Discrete", Vec3(3, 0, 0), 0.2f);
  discrete->SetUseGravity(false);
  discrete->SetVelocity(Vec3(0, 0, 300));
  Steps(10);
  // Without sweeping, the ball is tested at 18 and then at 24, and the wall between 19.95 and
  // 20.05 never overlaps it.
  EXPECT_GT(discrete->transform().Position().z, 20.0f);  // what the swept test is for
}

TEST_F(PhysicsTest, ABallRollsToRestOnATriangleMesh) {
  auto* ground = GameObject::Create("Ground");
  auto* mesh = ground->AddComponent<MeshCollider>();
  // The triangles are wound so that their normals point up. They meet along the diagonal through
  // the origin, so the ball lands right on the seam between them.
  ASSERT_TRUE(
      mesh->SetMesh({Vec3(-10, 0, -10), Vec3(10, 0, -10), Vec3(10, 0, 10), Vec3(-10, 0, 10)}, {0, 2, 1, 0, 3, 2}));
  Rigidbody* ball = Ball("Ball", Vec3(0, 2, 0), 0.5f);
  Steps(100);
  EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, MeshCollidersRejectBadTrianglesAndGoConvexOnADynamicBody) {
  LogCapture log;
  auto* object = GameObject::Create("Rock");
  auto* mesh = object->AddComponent<MeshCollider>();
  EXPECT_FALSE(mesh->SetMesh({Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)}, {0, 1}));
  EXPECT_TRUE(log.Contains("2 indices is not a whole number of triangles"));
  EXPECT_FALSE(mesh->SetMesh({Vec3(0), Vec3(1, 0, 0)}, {0, 1, 2}));
  EXPECT_TRUE(log.Contains("index 2 is 2, past the 2 vertices"));
  // Neither rejected call may leave part of its data behind.
  EXPECT_EQ(mesh->TriangleCount(), 0);

  // A tetrahedron on a dynamic body: falls and rests on the floor as its hull.
  Floor();
  object->transform().SetPosition(Vec3(0, 3, 0));
  ASSERT_TRUE(mesh->SetMesh({Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)},
                            {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2}));
  // The mesh was accepted while the object had no body. Adding one is what brings on the switch to
  // a hull, and the message with it.
  object->AddComponent<Rigidbody>();
  EXPECT_TRUE(log.Contains("using its convex hull"));
  Steps(150);
  // The object's origin is a corner of the tetrahedron's flat base, so lying on that base puts it
  // at y = 0.
  EXPECT_NEAR(object->transform().Position().y, 0.0f, 0.1f);
}

TEST_F(PhysicsTest, CapsuleAxisAndScaleShapeTheCollider) {
  Floor();
  auto* lying = GameObject::Create("Lying");
  lying->transform().SetPosition(Vec3(0, 2, 0));
  auto* capsule = lying->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.25f);
  capsule->SetHeight(2.0f);
  capsule->SetDirection(CapsuleCollider::Axis::X);
  Rigidbody* body = lying->AddComponent<Rigidbody>();
  // Keeps the capsule lying along x, so the height and the ray below test its axis and not how it
  // tumbled.
  body->SetConstraints(RigidbodyConstraints::FreezeRotation);
  Steps(100);
  // Lying down, the centre rests one radius up, at 0.25; a capsule still standing along y would
  // rest at about 1.
  EXPECT_NEAR(lying->transform().Position().y, 0.25f, 0.03f);
  RaycastHit hit;
  // At x = 0.9 the ray would pass an upright capsule of radius 0.25 and hit the floor instead.
  ASSERT_TRUE(Physics::Raycast(Vec3(0.9f, 5, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.rigidbody, body);

  auto* scaled = Box("Scaled", Vec3(10, 0.5f, 0), Vec3(1, 1, 1));
  scaled->transform().SetLocalScale(Vec3(2, 4, 2));
  ASSERT_TRUE(Physics::Raycast(Vec3(10, 10, 0), Vec3(0, -1, 0), hit));
  // Size 1 scaled by 4 gives a half height of 2, so the top is at 0.5 + 2 = 2.5.
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);
}

// Static colliders tell the world when their transform moves; every way of moving one reaches
// the world before the next query or step, however often the pose was read in between.
TEST_F(PhysicsTest, StaticCollidersAreFoundWhereverTheirTransformWentAndHowever) {
  struct Case {
    const char* name;
    std::function<void(GameObject& root, GameObject& middle, GameObject& box)> move;
  };
  const Vec3 far(0, 0, 3000);                  // for a parent
  // The parents sit at y = 0 and the box hangs 0.5 below them, so moving the box itself needs the
  // offset to bring its top to 0 as well.
  const Vec3 there = far + Vec3(0, -0.5f, 0);  // for the box itself
  const std::vector<Case> cases = {
      {"itself", [&](GameObject&, GameObject&, GameObject& box) { box.transform().SetPosition(there); }},
      {"by its grandparent", [&](GameObject& root, GameObject&, GameObject&) { root.transform().SetPosition(far); }},
      {"twice, read in between",
       [&](GameObject& root, GameObject& middle, GameObject& box) {
         // The read after this move brings the box's pose up to date, so the root's move must mark
         // it as changed again. The two add up to 10 + 2990 = 3000.
         middle.transform().SetLocalPosition(Vec3(0, 0, 10));
         (void)box.transform().Position();
         root.transform().SetPosition(far - Vec3(0, 0, 10));
       }},
      {"away and back, then by its parent",
       [&](GameObject&, GameObject& middle, GameObject& box) {
         box.transform().SetLocalPosition(Vec3(50, 0, 0));
         (void)box.transform().LocalToWorldMatrix();
         // The box is back where it began when its parent moves, so a check that compares local
         // poses alone would see no change.
         box.transform().SetLocalPosition(Vec3(0, -0.5f, 0));
         middle.transform().SetPosition(far);
       }},
      {"re-parented keeping its local pose",
       [&](GameObject&, GameObject&, GameObject& box) {
         GameObject* other = GameObject::Create("Other");
         other->transform().SetPosition(far);
         // Nothing in the box's local pose changes here; its world pose moves because the new
         // parent is at far.
         box.transform().SetParent(&other->transform(), false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework has already run SetUp once, so the old fixture is taken down before a new
    // one is built. The last one is left for the framework's own TearDown.
    TearDown();
    SetUp();
    GameObject* root = GameObject::Create("Root");
    GameObject* middle = GameObject::Create("Middle", root);
    GameObject* box = Box("Piece", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    box->transform().SetParent(&middle->transform(), false);
    // Lets the box settle into the world at its old place, which the first ray confirms, so the
    // move is a real change and not part of its creation.
    Steps(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    c.move(*root, *middle, *box);
    // Seen by a query at once, and after steps in which nothing moves.
    EXPECT_TRUE(Physics::Raycast(Vec3(0, 5, 3000), Vec3(0, -1, 0), hit));
    // The old place must be empty too, or the box would exist twice for queries.
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    Steps(3);
    // Asked again after quiet steps, in case a step puts an outdated pose back.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 3000), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Piece");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  }
}

TEST_F(PhysicsTest, AStaticMovedWhileTimeStandsStillIsSyncedOnceTimeRuns) {
  GameObject* box = Box("Piece", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
  Steps(1);
  // With the scale at 0 the frames still run but no physics step does, so 200 moves pile up
  // without one to take them over.
  Time::SetTimeScale(0.0f);
  // Moved and read back every frame, with no step between.
  for (int i = 1; i <= 200; ++i) {
    box->transform().SetPosition(Vec3(0, -0.5f, static_cast<float>(i)));
    (void)box->transform().LocalToWorldMatrix();
    FrameOf(0.02f);
  }
  Time::SetTimeScale(1.0f);
  // One step with time running has to bring the box to its last position, z = 200.
  Steps(1);
  Rigidbody* ball = Ball("Ball", Vec3(0, 2, 200));
  Steps(60);
  // The box reaches 5 m from its centre, so a ball dropped at z = 200 comes to rest only if the
  // last move arrived; otherwise it falls past.
  EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.03f);
}

}  // namespace
