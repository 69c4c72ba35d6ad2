/*
 * Runs small scenes through the physics steps and checks which contact and trigger callbacks
 * arrive, in what order and with what data. A test places its objects, attaches a ContactLog to
 * those it listens to, advances time with Steps, then reads the log and the positions. A step
 * lasts 0.02 s, so speeds and step counts give the distances expected. Other tests change layers,
 * hide or destroy objects, or move child colliders between steps or inside a callback, and check
 * that the simulation follows.
 */
#include "PhysicsTest.h"

using namespace engine;

namespace {

TEST_F(PhysicsTest, ContactBeginsContinuesAndEndsInOrder) {
  auto* floorLog = Floor()->AddComponent<ContactLog>();
  Rigidbody* ball = Ball("Ball", Vec3(0, 1.5f, 0));
  auto* ballLog = ball->gameObject().AddComponent<ContactLog>();
  Steps(60);  // falls and rests
  ASSERT_EQ(ballLog->Count("enter"), 1);
  // The ball falls 1 m to its resting height, which takes about 0.45 s or 23 steps, so well over
  // ten of the 60 steps are spent in contact.
  EXPECT_GT(ballLog->Count("stay"), 10);
  ball->SetVelocity(Vec3(0, 20, 0));
  Steps(10);
  // Kinds shows the long run of stays as a single entry, which lets the order be compared whatever
  // their number.
  EXPECT_EQ(ballLog->Kinds(), (std::vector<std::string>{"enter", "stay", "exit"}));
  EXPECT_EQ(floorLog->Kinds(), (std::vector<std::string>{"enter", "stay", "exit"}));
  EXPECT_EQ(ballLog->entries.front().other, "Floor");
  EXPECT_EQ(floorLog->entries.front().other, "Ball");
  EXPECT_TRUE(ballLog->entries.back().contacts.empty());

  // Normals point from the other collider towards the receiver; points lie on the floor's top.
  const auto& ballContact = ballLog->entries[1].contacts;
  const auto& floorContact = floorLog->entries[1].contacts;
  // Entry 0 is the enter, so entry 1 is the first stay. The lists are checked before their first
  // element is read.
  ASSERT_FALSE(ballContact.empty());
  ASSERT_FALSE(floorContact.empty());
  EXPECT_NEAR(ballContact[0].normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(floorContact[0].normal.y, -1.0f, 1e-4f);
  EXPECT_NEAR(ballContact[0].point.y, 0.0f, 0.03f);
  EXPECT_NEAR(ballContact[0].separation, 0.0f, 0.03f);
}

TEST_F(PhysicsTest, CollisionCarriesTheOtherSideAndTheImpact) {
  Floor();
  Rigidbody* ball = Ball("Ball", Vec3(0, 5.5f, 0));
  Collision seen;
  int enters = 0;
  // The test sets both pointers right after the component is added and before any step, because
  // the callback writes through them without a check.
  struct Probe : Component {
    Collision* out;
    int* count;
    void OnCollisionEnter(const Collision& c) override {
      *out = c;
      // The copy is read after the callback has returned, so the list of contact points is dropped
      // and only the other fields are used.
      out->contacts = {};
      ++*count;
    }
  };
  auto* probe = ball->gameObject().AddComponent<Probe>();
  probe->out = &seen;
  probe->count = &enters;
  Steps(80);
  ASSERT_EQ(enters, 1);
  EXPECT_EQ(seen.gameObject->Name(), "Floor");
  // The floor has no Rigidbody, so this is null while the collider is still given.
  EXPECT_EQ(seen.rigidbody, nullptr);
  ASSERT_NE(seen.collider, nullptr);
  EXPECT_EQ(seen.transform(), &seen.collider->transform());
  // Dropped 5 m: about 9.9 m/s downwards, so the floor comes up at the ball at that speed.
  EXPECT_NEAR(seen.relativeVelocity.y, 9.9f, 0.4f);
  // Stopping mass 1 from that speed takes an impulse of about 9.9, so the bound leaves a wide
  // margin.
  EXPECT_GT(seen.impulse.y, 5.0f);  // mass 1 stopped from ~9.9 m/s
}

// The ball's set-up: a body on layer 12 (solid) or 19 (passes cars) with a trigger child on layer
// 0 or 20; cars on layer 8. Layer 19 ignores cars; layer 20 sees them.
class CarLayers : public PhysicsTest {
 protected:
  // The car spans z 9 to 11 and the ball starts at z 0 with gravity off, so it flies level and its
  // position is simply speed times time. The trigger sphere has twice the ball's radius, so it
  // reaches the car before the ball would.
  void SetUp() override {
    PhysicsTest::SetUp();
    Physics::IgnoreLayerCollision(19, kCars);
    // In solid mode the trigger child sits on layer 0, and this rule keeps it from reporting a car
    // that the ball itself hits.
    Physics::IgnoreLayerCollision(0, kCars);
    car = Box("Car", Vec3(0, 0, 10), Vec3(2, 2, 2), kCars);
    carLog = car->AddComponent<ContactLog>();
    ball = Ball("Ball", Vec3(0, 0, 0), 0.3f);
    ball->SetUseGravity(false);
    ballLog = ball->gameObject().AddComponent<ContactLog>();
    // The trigger has no Rigidbody of its own, so it travels with the ball's body.
    auto* trigger = GameObject::Create("Ball_Trigger", &ball->gameObject());
    auto* sphere = trigger->AddComponent<SphereCollider>();
    sphere->SetRadius(0.6f);
    sphere->SetTrigger(true);
    triggerLog = trigger->AddComponent<ContactLog>();
  }
  // Both layers change together, so that exactly one of the two colliders meets the cars: the
  // ball's own when solid, the trigger when passing through. The child is found by name, so that
  // name must match the one given in SetUp.
  void Mode(bool solid) {
    ball->gameObject().SetLayer(solid ? 12 : 19);
    ball->transform().Find("Ball_Trigger")->gameObject().SetLayer(solid ? 0 : 20);
  }

  static constexpr int kCars = 8;
  GameObject* car = nullptr;
  Rigidbody* ball = nullptr;
  ContactLog *carLog = nullptr, *ballLog = nullptr, *triggerLog = nullptr;
};

TEST_F(CarLayers, SolidModeBouncesOffTheCar) {
  Mode(true);
  // At 20 m/s the ball covers 0.4 m a step and touches the car at z 8.7, after about 22 of the 50
  // steps.
  ball->SetVelocity(Vec3(0, 0, 20));
  Steps(50);
  EXPECT_LT(ball->Velocity().z, 0.0f);
  EXPECT_LT(ball->transform().Position().z, 9.0f);
  EXPECT_EQ(ballLog->Count("enter"), 1);
  EXPECT_EQ(carLog->Count("enter"), 1);
  // The trigger overlaps the car as well, but its layer ignores cars in this mode.
  EXPECT_EQ(triggerLog->Count("trigger enter"), 0);
}

TEST_F(CarLayers, PassThroughModeFliesThroughAndTheTriggerReportsTheCarOnce) {
  Mode(false);
  ball->SetVelocity(Vec3(0, 0, 20));
  Steps(50);
  EXPECT_NEAR(ball->Velocity().z, 20.0f, 1e-4f);
  // 50 steps carry the ball about 20 m, well past the car's far side at z 11.
  EXPECT_GT(ball->transform().Position().z, 15.0f);
  EXPECT_EQ(ballLog->Count("enter"), 0);
  EXPECT_EQ(triggerLog->Count("trigger enter"), 1);
  EXPECT_EQ(triggerLog->Count("trigger exit"), 1);
  EXPECT_EQ(triggerLog->entries.front().other, "Car");
  // The trigger rides on the ball's body, so the ball's object hears it too; so does the car.
  EXPECT_EQ(ballLog->Count("trigger enter"), 1);
  EXPECT_EQ(carLog->Count("trigger enter"), 1);
}

TEST_F(CarLayers, SwitchingLayersMidFlightTakesEffectAtOnce) {
  Mode(true);
  ball->SetVelocity(Vec3(0, 0, 20));
  Steps(20);  // 8 m: just short of the car
  ASSERT_GT(ball->transform().Position().z, 7.5f);
  Mode(false);
  // Another 8 m bring the ball to about z 16, which it could not reach if the old layer still
  // held.
  Steps(20);
  EXPECT_GT(ball->transform().Position().z, 15.0f);
  Mode(true);  // and back: the next car is hit
  Box("Car2", Vec3(0, 0, 25), Vec3(2, 2, 2), kCars);
  // The second car's near side is at z 24. Unhindered, the ball would reach about 28 in 30 steps,
  // so staying below 24 means that it was hit.
  Steps(30);
  EXPECT_LT(ball->transform().Position().z, 24.0f);
}

TEST_F(CarLayers, AHandlerThatHidesTheCarEndsTheContactSafely) {
  Mode(false);
  int hidden = 0;
  triggerLog->onEvent = [&](const std::string& kind, Collider* other) {
    // Hiding the car raises an exit that comes through this same handler, so anything but the
    // enter is ignored.
    if (kind != "trigger enter") return;
    other->gameObject().SetActive(false);  // the smash
    ++hidden;
  };
  ball->SetVelocity(Vec3(0, 0, 20));
  Steps(50);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(car->ActiveSelf());
  // Unlike destroying it, hiding the car still gives the trigger its exit.
  EXPECT_EQ(triggerLog->Kinds(), (std::vector<std::string>{"trigger enter", "trigger exit"}));
  // The car (the older collider) heard the enter first; once hidden it hears nothing more.
  EXPECT_EQ(carLog->Kinds(), (std::vector<std::string>{"trigger enter"}));
  car->SetActive(true);  // back at the reset, behind the ball now
  // The ball is near z 20 by now, so the car coming back at z 10 does not touch it and the count
  // stays at one.
  Steps(5);
  EXPECT_EQ(triggerLog->Count("trigger enter"), 1);
}

TEST_F(CarLayers, AHandlerThatDestroysTheCarIsSafe) {
  Mode(false);
  triggerLog->onEvent = [&](const std::string& kind, Collider* other) {
    // The car is destroyed while the step's callbacks are still being delivered, so that delivery
    // must not go on using its collider.
    if (kind == "trigger enter") Destroy(&other->gameObject());
  };
  ball->SetVelocity(Vec3(0, 0, 20));
  Steps(50);
  // Destroyed, not hidden: its contacts end silently.
  EXPECT_EQ(triggerLog->Kinds(), (std::vector<std::string>{"trigger enter"}));
  EXPECT_EQ(GameObject::Find("Car"), nullptr);
}

TEST_F(PhysicsTest, DestroyingATouchingColliderEndsTheContactSilently) {
  GameObject* floor = Floor();
  // The ball starts at its resting height, so the contact begins within the first few steps.
  Rigidbody* ball = Ball("Ball", Vec3(0, 0.5f, 0));
  auto* log = ball->gameObject().AddComponent<ContactLog>();
  Steps(5);
  ASSERT_EQ(log->Count("enter"), 1);
  Destroy(floor);
  Steps(20);
  EXPECT_EQ(log->Count("exit"), 0);
  // 20 steps of free fall are about 0.8 m, enough to take the centre from 0.5 to below zero.
  EXPECT_LT(ball->transform().Position().y, 0.0f);  // falling now
}

TEST_F(PhysicsTest, DeactivatingATouchingObjectEndsTheContactWithAnExit) {
  GameObject* floor = Floor();
  Rigidbody* ball = Ball("Ball", Vec3(0, 0.5f, 0));
  auto* log = ball->gameObject().AddComponent<ContactLog>();
  Steps(5);
  floor->SetActive(false);
  // One step is enough for the exit to be delivered after the floor is hidden.
  Steps(1);
  EXPECT_EQ(log->Kinds(), (std::vector<std::string>{"enter", "stay", "exit"}));
  EXPECT_EQ(log->entries.back().other, "Floor");
}

TEST_F(PhysicsTest, UnloadingTheSceneRaisesNoCallbacks) {
  Floor();
  Rigidbody* ball = Ball("Ball", Vec3(0, 0.5f, 0));
  int calls = 0;
  ball->gameObject().AddComponent<ContactLog>()->onEvent = [&](const std::string&, Collider*) { ++calls; };
  Steps(5);
  // The count is taken after the contact has begun, so a late exit or stay during the unloading
  // would raise it.
  const int before = calls;
  // This tears down the scene and the ball with it, so only the local counter may be read
  // afterwards.
  runtime.reset();
  EXPECT_EQ(calls, before);
}

TEST_F(PhysicsTest, ADisabledColliderLeavesTheSimulationAndComesBack) {
  GameObject* floor = Floor();
  auto* box = floor->GetComponent<BoxCollider>();
  Rigidbody* ball = Ball("Ball", Vec3(0, 0.5f, 0));
  Steps(10);
  EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.03f);
  box->SetEnabled(false);
  Steps(10);
  // Ten steps of free fall drop the ball only about 0.2 m, which is why the bound lies so close
  // under the resting height of 0.5.
  EXPECT_LT(ball->transform().Position().y, 0.3f);
  // The ball is lifted clear and stopped before the floor's collider returns, as the two would
  // otherwise overlap and be pushed apart.
  ball->SetPosition(Vec3(0, 2, 0));
  ball->SetVelocity(Vec3(0));
  box->SetEnabled(true);
  Steps(60);
  EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.03f);
  // Hiding the whole object must take its collider out just as disabling the collider did.
  floor->SetActive(false);
  Steps(10);
  EXPECT_LT(ball->transform().Position().y, 0.3f);
}

TEST_F(PhysicsTest, AStaticColliderFollowsItsObjectThousandsOfMetresAway) {
  GameObject* road = GameObject::Create("Road");
  auto* piece = Box("Piece", Vec3(0, -0.5f, 0), Vec3(10, 1, 100));
  piece->transform().SetParent(&road->transform());
  // The collider was made near the origin and only its parent moves, so the ball can land here
  // only if the simulation follows the world position.
  road->transform().SetPosition(Vec3(0, 0, 2444.5f));  // moved by its parent
  Rigidbody* ball = Ball("Ball", Vec3(0, 2, 2444.5f));
  Steps(60);
  EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.03f);
  // The piece reaches 5 m to each side, so at x 20 nothing lies beneath this ball and it must keep
  // falling.
  Rigidbody* lost = Ball("Lost", Vec3(20, 2, 0));
  Steps(60);
  EXPECT_LT(lost->transform().Position().y, -1.0f);
}

TEST_F(PhysicsTest, CollidersOnChildrenMoveWithTheBodyAndReportToIt) {
  Floor();
  GameObject* cart = GameObject::Create("Cart");
  cart->transform().SetPosition(Vec3(0, 3, 0));
  auto* left = Box("Left", Vec3(0), Vec3(1, 1, 1));
  left->transform().SetParent(&cart->transform(), false);
  left->transform().SetLocalPosition(Vec3(-2, 0, 0));
  auto* right = Box("Right", Vec3(0), Vec3(1, 1, 1));
  right->transform().SetParent(&cart->transform(), false);
  right->transform().SetLocalPosition(Vec3(2, 0, 0));
  // The body is added to the parent after both boxes are in place, so it has to take up the
  // colliders already there.
  Rigidbody* body = cart->AddComponent<Rigidbody>();
  auto* cartLog = cart->AddComponent<ContactLog>();
  Steps(100);
  EXPECT_EQ(left->GetComponent<BoxCollider>()->AttachedRigidbody(), body);
  // The boxes are 1 m high and level with the cart's origin, so the cart rests at half that
  // height.
  EXPECT_NEAR(cart->transform().Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(right->transform().Position().x, 2.0f, 0.05f);
  EXPECT_EQ(cartLog->Count("enter"), 2);  // one for each box on the floor
}

}  // namespace

namespace {

TEST_F(PhysicsTest, AStaticTriggerReportsABallPassingThroughIt) {
  auto* board = Box("Board", Vec3(0, 0, 10), Vec3(4, 4, 2));
  board->GetComponent<BoxCollider>()->SetTrigger(true);
  auto* boardLog = board->AddComponent<ContactLog>();
  Rigidbody* ball = Ball("Ball", Vec3(0, 0, 0), 0.3f);
  ball->SetUseGravity(false);
  ball->SetVelocity(Vec3(0, 0, 10));
  auto* ballLog = ball->gameObject().AddComponent<ContactLog>();
  // 200 steps carry the ball 40 m. It spends about 13 of them in the board, at 0.2 m a step, which
  // leaves room for stays between the enter and the exit.
  Steps(200);
  EXPECT_NEAR(ball->Velocity().z, 10.0f, 1e-4f);  // a trigger pushes nothing
  EXPECT_EQ(boardLog->Kinds(), (std::vector<std::string>{"trigger enter", "trigger stay", "trigger exit"}));
  EXPECT_EQ(boardLog->Count("trigger enter"), 1);
  EXPECT_EQ(boardLog->entries.front().other, "Ball");
  EXPECT_EQ(ballLog->Kinds(), (std::vector<std::string>{"trigger enter", "trigger stay", "trigger exit"}));
}

TEST_F(PhysicsTest, AKinematicBodyRaisesTriggerButNotContactCallbacks) {
  Floor();
  auto* zone = Box("Zone", Vec3(0, 0.5f, 0), Vec3(3, 1, 3));
  zone->GetComponent<BoxCollider>()->SetTrigger(true);
  // At this height the ball touches the floor and overlaps the zone at once, so the same steps
  // show both kinds of callback.
  Rigidbody* ball = Ball("Ball", Vec3(0, 0.5f, 0));
  ball->SetKinematic(true);
  auto* log = ball->gameObject().AddComponent<ContactLog>();
  Steps(10);
  EXPECT_EQ(log->Count("enter"), 0);
  EXPECT_EQ(log->Count("trigger enter"), 1);
  // Released, it touches the floor and the contact begins.
  ball->SetKinematic(false);
  Steps(5);
  EXPECT_EQ(log->Count("enter"), 1);
}

// The ball's launch: kinematic at the tee, made dynamic, velocity zeroed and a force added for one
// step; the speed gained is force × step / mass, the drag rule applied on top.
TEST_F(PhysicsTest, ALaunchFromKinematicRestGainsForceTimesStepOverMass) {
  // There is no floor in this scene, so only the force, gravity and drag act on the ball.
  Rigidbody* ball = Ball("Ball", Vec3(0, 20.4f, 0), 0.2f);
  ball->SetMass(0.5f);
  ball->SetKinematic(true);
  Steps(3);
  ball->SetDrag(0.2f);
  ball->SetKinematic(false);
  ball->SetConstraints(RigidbodyConstraints::FreezeRotation);
  ball->SetVelocity(Vec3(0));
  ball->AddForce(Vec3(0, 1500, 3000));
  Steps(1);
  // Drag takes 0.02 × 0.2 of the speed in a step, leaving 0.996. Along z that gives 3000 / 0.5 ×
  // 0.02 × 0.996 = 119.52 m/s.
  const float k = 1.0f - 0.02f * 0.2f;
  EXPECT_NEAR(ball->Velocity().z, 3000.0f / 0.5f * 0.02f * k, 1e-3f);
  // Gravity is an acceleration, so it is subtracted after the force is divided by the mass: (3000
  // - 9.81) × 0.02 × 0.996 ≈ 59.56 m/s.
  EXPECT_NEAR(ball->Velocity().y, (1500.0f / 0.5f - 9.81f) * 0.02f * k, 1e-3f);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, AChildColliderMovedByGameCodeMovesOnTheBody) {
  GameObject* cart = GameObject::Create("Cart");
  cart->transform().SetPosition(Vec3(0, 10, 0));
  auto* arm = Box("Arm", Vec3(0), Vec3(1, 1, 1));
  arm->transform().SetParent(&cart->transform(), false);
  arm->transform().SetLocalPosition(Vec3(2, 0, 0));
  Box("Core", Vec3(0), Vec3(1, 1, 1))->transform().SetParent(&cart->transform(), false);
  // A kinematic body does not fall, so the cart stays at y 10 and only the arm's own move can
  // change what the rays hit.
  cart->AddComponent<Rigidbody>()->SetKinematic(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(2, 20, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Arm");
  arm->transform().SetLocalPosition(Vec3(-4, 0, 0));
  Steps(1);
  // The core spans x -0.5 to 0.5, so once the arm has left, the ray at x 2 has nothing to hit.
  EXPECT_FALSE(Physics::Raycast(Vec3(2, 20, 0), Vec3(0, -1, 0), hit, 100.0f));
  ASSERT_TRUE(Physics::Raycast(Vec3(-4, 20, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Arm");
  // The cart is at y 10 and the arm is 1 m high, so its top face is at 10.5.
  EXPECT_NEAR(hit.point.y, 10.5f, 1e-4f);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, EachColliderOfACompoundBodyFiltersByItsOwnLayer) {
  Floor();
  // The floor collides as layer 0, so this lets the ghost box sink through it while the solid box
  // still lands.
  Physics::IgnoreLayerCollision(5, 0);
  GameObject* cart = GameObject::Create("Cart");
  cart->transform().SetPosition(Vec3(0, 2, 0));
  auto* ghost = Box("Ghost", Vec3(0), Vec3(1, 1, 1), 5);
  ghost->transform().SetParent(&cart->transform(), false);
  ghost->transform().SetLocalPosition(Vec3(-2, -1, 0));  // lower than the other: it would land first
  auto* solid = Box("Solid", Vec3(0), Vec3(1, 1, 1), 0);
  solid->transform().SetParent(&cart->transform(), false);
  solid->transform().SetLocalPosition(Vec3(2, 0, 0));
  Rigidbody* body = cart->AddComponent<Rigidbody>();
  // Only the box at x 2 is held up, so without frozen rotation the cart would tip over and the
  // heights below would not hold.
  body->SetConstraints(RigidbodyConstraints::FreezeRotation);
  auto* log = cart->AddComponent<ContactLog>();
  Steps(100);
  EXPECT_NEAR(solid->transform().Position().y, 0.5f, 0.05f);
  // The ghost hangs 1 m below the solid box, which rests at 0.5, so it ends at -0.5.
  EXPECT_NEAR(ghost->transform().Position().y, -0.5f, 0.05f);  // through the floor
  EXPECT_EQ(log->Count("enter"), 1);

  RaycastHit hit;
  // The mask 1 << 5 lets the ray see layer 5 alone. The ghost's top is level with the floor's, so
  // the mask is what decides between them.
  ASSERT_TRUE(Physics::Raycast(Vec3(-2, 10, 0), Vec3(0, -1, 0), hit, 100.0f, 1 << 5));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Ghost");
  EXPECT_FALSE(Physics::Raycast(Vec3(2, 10, 0), Vec3(0, -1, 0), hit, 5.0f, 1 << 5));
  // On the floor's layer, lifted and dropped again, the ghost lands first.
  ghost->SetLayer(0);
  // At this height the ghost's underside is at y 1.5, so it starts clear of the floor it had sunk
  // into, and the old speed is cleared before the drop.
  body->SetPosition(Vec3(0, 3, 0));
  body->SetVelocity(Vec3(0));
  Steps(100);
  // The ghost now carries the cart, which therefore comes to rest 1 m higher than before.
  EXPECT_NEAR(ghost->transform().Position().y, 0.5f, 0.05f);
}

}  // namespace
