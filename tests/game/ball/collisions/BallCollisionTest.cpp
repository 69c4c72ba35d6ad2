// What the ball does with what it touches: the contact set, the bounce sound, slow-bounce damping,
// the car modes, smashing and bringing back cars, bouncer pads, road boards and roadside counters.
#include <gtest/gtest.h>

#include "FakeServices.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/ball/BallTrigger.h"
#include "game/ball/CheckOnCollision.h"
#include "tests/game/ball/support/BallScene.h"

namespace {

using engine::Vec3;

// Drives the ball's contact handling in two ways. Most tests build colliders and hand the ball's
// handlers made-up collisions, so a single rule can be checked without waiting for physics; the
// rest place a real car or house in the ball's path and run frames. Both start from a fresh
// KickScene that has run one frame, and from Airborne, which puts the ball in a known flight.
// Results are read from the body's velocity, the ball's own fields, the mission counters and the
// recording fakes.
class CollisionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<balltest::KickScene>();
    scene->runtime->RunFrames(1);
  }
  void TearDown() override { scene.reset(); }

  engine::Rigidbody& body() { return *scene->ball->ballRigid.Get(); }
  Ball& ball() { return *scene->ball; }
  MissionManager& missions() { return *scene->game->CurMissionManager.Get(); }

  // Gravity and drag are switched off so that a velocity read later differs from the one given
  // only through what the test triggers. Position and velocity are written last, after the body is
  // dynamic and the ball is in its move state, so that neither change can disturb them.
  void Airborne(Vec3 position, Vec3 velocity) {
    GameController::gameState = GameState::Run;
    body().SetKinematic(false);
    body().SetUseGravity(false);
    body().SetDrag(0.0f);
    ball().SetBallMoveState();
    body().SetPosition(position);
    body().SetVelocity(velocity);
  }

  // A static box somewhere out of the ball's way, to stand for what it touches.
  engine::BoxCollider* Thing(const char* name, Vec3 at = Vec3(200, 50, 900)) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetPosition(at);
    return object->AddComponent<engine::BoxCollider>();
  }

  // A car: a root tagged "Cars" whose collider is on an untagged child.
  engine::GameObject* Car(Vec3 at, int layer) {
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->SetTag("Cars");
    car->transform().SetPosition(at);
    engine::GameObject* shell = engine::GameObject::Create("Shell", car);
    // The layer goes on the child that holds the collider, while the tag stays on the root. Code
    // that is handed the collider must climb to the parent to learn that it is a car.
    shell->SetLayer(layer);
    // Half the height is 0.75, so a car placed at y 0.75 stands on y 0. Half the length is 2, so a
    // car at z 60 fills 58 to 62, the figures behind the distance checks below.
    shell->AddComponent<engine::BoxCollider>()->SetSize(Vec3(2.0f, 1.5f, 4.0f));
    return car;
  }

  std::unique_ptr<balltest::KickScene> scene;
};

// The smallest collision the handlers need: a collider and its object, with no contact points. A
// null collider gives a null object instead of being dereferenced.
engine::Collision Touch(engine::Collider* with) {
  engine::Collision c;
  c.collider = with;
  c.gameObject = with ? &with->gameObject() : nullptr;
  return c;
}

TEST_F(CollisionTest, ContactSetHoldsEachColliderOnce) {
  auto* road = Thing("Road piece");
  auto* kerb = Thing("Kerb");
  Airborne(Vec3(0, 300, 100), Vec3(0, -1, 10));
  ball().OnCollisionEnter(Touch(road));
  // A repeated enter must not add a second entry, or the single exit below would leave the road
  // behind and the set would never empty.
  ball().OnCollisionEnter(Touch(road));
  ball().OnCollisionEnter(Touch(kerb));
  EXPECT_EQ(ball().collisionNames.size(), 2u);
  EXPECT_TRUE(ball().HasCollisionOthers());
  ball().OnCollisionExit(Touch(road));
  EXPECT_TRUE(ball().HasCollisionOthers());
  ball().OnCollisionExit(Touch(kerb));
  EXPECT_TRUE(ball().collisionNames.empty());
  EXPECT_FALSE(ball().HasCollisionOthers());
  // A stay with no enter before it also records the collider, so a contact whose entry was dropped
  // is picked up again while it lasts.
  ball().OnCollisionStay(Touch(road));
  EXPECT_TRUE(ball().HasCollisionOthers());
}

struct SoundCase {
  float vy;
  float volume;
};

TEST_F(CollisionTest, FirstContactPlaysTheBounceSoundByVerticalSpeed) {
  std::vector<float>& volumes = fakes::Make<fakes::FakeGameSound>("SoundManager")->upspring;
  // The volume does not simply grow with speed: 1 gives 0.5 and 3 gives 1.5, half the speed in
  // both, while 5 and 12 give a flat 1.0.
  const SoundCase cases[] = {{-1.0f, 0.5f}, {-3.0f, 1.5f}, {-12.0f, 1.0f}, {-5.0f, 1.0f}};
  auto* road = Thing("Road piece");
  for (const auto& c : cases) {
    volumes.clear();
    Airborne(Vec3(0, 300, 100), Vec3(0, c.vy, 10));
    ball().OnCollisionEnter(Touch(road));
    ball().OnCollisionEnter(Touch(road));  // already touching: silent
    ASSERT_EQ(volumes.size(), 1u) << c.vy;
    EXPECT_FLOAT_EQ(volumes[0], c.volume) << c.vy;
    // The road has to leave the contact set, or the next case would count as already touching and
    // play nothing.
    ball().OnCollisionExit(Touch(road));
  }
}

struct DampCase {
  Vec3 velocity;
  float vyAfter;
};

TEST_F(CollisionTest, BouncyBallLosesHalfItsVerticalSpeedWhenSlowAlongTheRoad) {
  auto* road = Thing("Road piece");
  ball().physicMat->bounciness = 0.6f;
  // In order: x -20 with z 3 is damped from -8 to -4; z 6 is too fast along the road; x 6 is too
  // fast as well, although z is just 1. Neither of the last two changes.
  const DampCase cases[] = {{{-20, -8, 3}, -4.0f}, {{1, -8, 6}, -8.0f}, {{6, -8, 1}, -8.0f}};
  for (const auto& c : cases) {
    Airborne(Vec3(0, 300, 100), c.velocity);
    ball().OnCollisionEnter(Touch(road));
    EXPECT_FLOAT_EQ(body().Velocity().y, c.vyAfter);
    // Damping touches the vertical part alone, so the sideways speed must come through unchanged.
    EXPECT_FLOAT_EQ(body().Velocity().x, c.velocity.x);
    ball().OnCollisionExit(Touch(road));
  }
  ball().physicMat->bounciness = 0.5f;  // not above 0.5: never damped
  Airborne(Vec3(0, 300, 100), Vec3(-20, -8, 3));
  ball().OnCollisionEnter(Touch(road));
  EXPECT_FLOAT_EQ(body().Velocity().y, -8.0f);
}

TEST_F(CollisionTest, CarModesSwitchTheLayersOfBodyAndTrigger) {
  ball().SetBallCollisionWithCars(false);
  // The layers are written as plain numbers, so renumbering the constants in Ball fails here and
  // reminds you that the collision matrix depends on them.
  EXPECT_EQ(ball().gameObject().Layer(), 19);
  EXPECT_EQ(ball().ballTrigger->Layer(), 20);
  EXPECT_FALSE(ball().willCollisionCars);
  ball().SetBallCollisionWithCars(true);
  EXPECT_EQ(ball().gameObject().Layer(), 12);
  EXPECT_EQ(ball().ballTrigger->Layer(), 0);
  EXPECT_TRUE(ball().willCollisionCars);
}

TEST_F(CollisionTest, CrawlingPassThroughBallBecomesSolidAfterTenSlowFrames) {
  auto* road = Thing("Road piece");
  Airborne(Vec3(0, 300, 100), Vec3(0, 0, 3.9f));
  ball().SetBallCollisionWithCars(false);
  ball().perfectTrail->SetActive(true);
  ball().OnCollisionEnter(Touch(road));
  // Nine slow frames, one short of the switch. The fast frame that follows clears the count, so
  // the next nine still leave the ball passing through and the tenth makes it solid. Without the
  // clearing, the switch would come early in the second run.
  for (int i = 0; i < 9; ++i) ball().CarCollisionSwitch();
  body().SetVelocity(Vec3(0, 0, 4.0f));  // speed 4 starts the count again
  ball().CarCollisionSwitch();
  EXPECT_EQ(ball().startCollisionFrame, 0);
  body().SetVelocity(Vec3(0, 0, 3.9f));
  for (int i = 0; i < 9; ++i) ball().CarCollisionSwitch();
  EXPECT_FALSE(ball().willCollisionCars);
  ball().CarCollisionSwitch();
  EXPECT_TRUE(ball().willCollisionCars);
  EXPECT_FALSE(ball().perfectTrail->ActiveSelf());
}

TEST_F(CollisionTest, SmashTakesTheTaggedParentAndTheResetBringsItBack) {
  auto* sound = fakes::Make<fakes::FakeGameSound>("SoundManager");
  const std::vector<Vec3>& smoke = fakes::Make<fakes::FakeEffects>("FxManager")->smoke;
  engine::GameObject* car = Car(Vec3(5, 0.75f, 300), 13);
  engine::Collider* shell = car->transform().GetChild(0)->gameObject().GetComponent<engine::Collider>();
  ball().SetBallCollisionWithCars(false);
  // The handler gets the untagged shell, yet the whole car must vanish. The car is deactivated,
  // not destroyed, and kept in movedCars, which is what lets ResetBallState bring it back.
  ball().OnCarsTriggerEnter(*shell);
  EXPECT_FALSE(car->ActiveInHierarchy());
  ASSERT_EQ(ball().movedCars.size(), 1u);
  EXPECT_EQ(ball().car.Get(), car);
  ASSERT_EQ(smoke.size(), 1u);
  EXPECT_EQ(smoke[0], Vec3(5, 0.75f, 300));
  EXPECT_EQ(sound->Count("PlayCarDestroyEffect"), 1);
  EXPECT_EQ(missions().MissionValues[GameDefine::DESTROY_CAR], 1);
  ball().ResetBallState();
  EXPECT_TRUE(car->ActiveInHierarchy());
  EXPECT_TRUE(ball().movedCars.empty());
}

TEST_F(CollisionTest, OnlyAPassThroughBallSmashesAndOnlyCars) {
  engine::GameObject* car = Car(Vec3(5, 0.75f, 300), 13);
  engine::Collider* shell = car->transform().GetChild(0)->gameObject().GetComponent<engine::Collider>();
  ball().SetBallCollisionWithCars(true);  // solid: it bounces off cars instead
  ball().OnCarsTriggerEnter(*shell);
  EXPECT_TRUE(car->ActiveInHierarchy());
  ball().SetBallCollisionWithCars(false);
  // The ball is now in the mode that smashes, so the road survives because it is not a car, not
  // because of the mode.
  ball().OnCarsTriggerEnter(*scene->ground.road->GetComponent<engine::Collider>());
  EXPECT_TRUE(scene->ground.road->ActiveInHierarchy());
  EXPECT_TRUE(ball().movedCars.empty());
}

TEST_F(CollisionTest, PerfectBallFliesThroughACarAndSmashesIt) {
  constexpr int carLayer = Ball::CAR_LAYER;  // the ball set the matrix for it
  engine::GameObject* car = Car(Vec3(0, 0.75f, 60), carLayer);
  // Height 0.8 is close to the car's middle and there is no gravity, so the ball meets the car
  // squarely. It has 8 units to go to the near face, about 0.27 s at speed 30.
  Airborne(Vec3(0, 0.8f, 50), Vec3(0, 0, 30));
  ball().SetBallCollisionWithCars(false);
  scene->runtime->RunFrames(40);
  EXPECT_FALSE(car->ActiveInHierarchy());
  EXPECT_GT(ball().transform().Position().z, 62.0f);  // it went on through
  EXPECT_EQ(missions().MissionValues[GameDefine::DESTROY_CAR], 1);
}

TEST_F(CollisionTest, SolidBallBouncesOffACar) {
  constexpr int carLayer = Ball::CAR_LAYER;
  engine::GameObject* car = Car(Vec3(0, 0.75f, 60), carLayer);
  Airborne(Vec3(0, 0.8f, 50), Vec3(0, 0, 30));
  ball().SetBallCollisionWithCars(true);
  scene->runtime->RunFrames(40);
  EXPECT_TRUE(car->ActiveInHierarchy());
  // The near face is at 58, so a ball that was stopped or thrown back has its centre short of
  // that; 58.5 leaves some slack.
  EXPECT_LT(ball().transform().Position().z, 58.5f);
}

TEST_F(CollisionTest, BouncerReflectsAFallingBallThenPushesUpAndForward) {
  ball().BounCiness_Start = 0.25f;
  auto* sound = fakes::Make<fakes::FakeGameSound>("SoundManager");
  Airborne(Vec3(0, 300, 100), Vec3(0, -20, 10));
  ball().DoBouncerJump();
  // The fall is reversed and scaled by the starting bounciness: 20 × 0.25 = 5. The push is not in
  // this figure yet, since it takes effect in the next physics step.
  EXPECT_FLOAT_EQ(body().Velocity().y, 5.0f);
  EXPECT_EQ(sound->Count("PlayBouncerEffect"), 1);
  EXPECT_TRUE(ball().BouncerEffect->gameObject().ActiveSelf());
  const float drag = body().Drag();
  EXPECT_FLOAT_EQ(drag, scene->game->GetSpeed());
  scene->runtime->Frame(0.02f);
  // 2000 × 3.92 along normalise(0, 0.5, 0.5), for one step.
  const float push = 7840.0f * std::sqrt(0.5f) * 0.02f / body().Mass();
  // Drag is applied after the push within a step, so it scales the sum of old speed and push.
  // Swapping the two would give a different result.
  const float keep = 1.0f - 0.02f * drag;
  EXPECT_NEAR(body().Velocity().y, (5.0f + push) * keep, 1e-3f);
  EXPECT_NEAR(body().Velocity().z, (10.0f + push) * keep, 1e-3f);
}

struct BoardCase {
  float speed;
  float factor;
};

TEST_F(CollisionTest, RoadBoardPushScalesWithSpeed) {
  // The factor climbs in a straight line from 1.1 by 0.022 per unit of speed: 100 gives 1.1 + 2.2
  // = 3.3 and 200 gives 5.5. At 400 it is still 5.5, so it is capped.
  const BoardCase cases[] = {{0.0f, 1.1f}, {100.0f, 3.3f}, {200.0f, 5.5f}, {400.0f, 5.5f}};
  for (const auto& c : cases) {
    Airborne(Vec3(0, 300, 100), Vec3(0, 0, c.speed));
    ball().DoRoadBoardJump();
    const float drag = body().Drag();
    scene->runtime->Frame(0.02f);
    const float push = 750.0f * c.factor * 2.9f * 0.02f / body().Mass();
    EXPECT_NEAR(body().Velocity().y, push * (1.0f - 0.02f * drag), 1e-3f) << c.speed;
  }
}

TEST_F(CollisionTest, RoadBoardReflectsAFallingBall) {
  ball().BounCiness_Start = 0.5f;
  Airborne(Vec3(0, 300, 100), Vec3(0, -30, 0));
  ball().DoRoadBoardJump();
  // 30 × 0.5 = 15, read before a frame runs so that the board's push is not included.
  EXPECT_FLOAT_EQ(body().Velocity().y, 15.0f);
}

TEST_F(CollisionTest, RoadsideCountersCountOnceUntilReArmed) {
  engine::BoxCollider* house = Thing("House", Vec3(0, 1.5f, 80));
  house->SetSize(Vec3(6, 3, 2));
  auto* counter = house->gameObject().AddComponent<CheckOnCollision>();
  counter->StateOption = GameDefine::HIT_HOUSE;
  engine::BoxCollider* tree = Thing("Tree", Vec3(30, 1.5f, 80));
  auto* every = tree->gameObject().AddComponent<CheckOnCollision>();
  every->StateOption = GameDefine::HIT_TREE;
  every->IsOnlyOnce = false;
  scene->runtime->RunFrames(1);

  engine::Collision hit = Touch(ball().curSphereCol.Get());
  counter->OnCollisionEnter(hit);
  // The call goes straight to the handler of a component that has just disabled itself, so the
  // count stays at 1 only because the handler itself refuses the second hit.
  counter->OnCollisionEnter(hit);
  EXPECT_EQ(missions().MissionValues[GameDefine::HIT_HOUSE], 1);
  EXPECT_FALSE(counter->Enabled());
  counter->SetEnable();
  counter->OnCollisionEnter(hit);
  EXPECT_EQ(missions().MissionValues[GameDefine::HIT_HOUSE], 2);

  // With IsOnlyOnce off the counter stays armed, and three hits count as three.
  for (int i = 0; i < 3; ++i) every->OnCollisionEnter(hit);
  EXPECT_EQ(missions().MissionValues[GameDefine::HIT_TREE], 3);

  engine::Collision notBall = Touch(scene->ground.road->GetComponent<engine::Collider>());
  every->OnCollisionEnter(notBall);
  EXPECT_EQ(missions().MissionValues[GameDefine::HIT_TREE], 3);
}

TEST_F(CollisionTest, RoadsideCounterHearsARealHit) {
  engine::BoxCollider* house = Thing("House", Vec3(0, 1.5f, 80));
  house->SetSize(Vec3(6, 3, 2));
  house->gameObject().AddComponent<CheckOnCollision>()->StateOption = GameDefine::HIT_HOUSE;
  // The house's near face is at z 79, 9 units away, which takes about 0.45 s at speed 20. The
  // count must then be 1, reached through the physics events instead of a direct call.
  Airborne(Vec3(0, 1.5f, 70), Vec3(0, 0, 20));
  scene->runtime->RunFrames(60);
  EXPECT_EQ(missions().MissionValues[GameDefine::HIT_HOUSE], 1);
}

TEST_F(CollisionTest, CarsOnAnotherLayerWorkOnceTheMatrixIsSetForIt) {
  // The matrix must be set for layer 17 before the ball reaches the car. The rest repeats the
  // smash test on CAR_LAYER, so a difference in outcome comes from the layer.
  Ball::SetupCarLayers(17);
  engine::GameObject* car = Car(Vec3(0, 0.75f, 60), 17);
  Airborne(Vec3(0, 0.8f, 50), Vec3(0, 0, 30));
  ball().SetBallCollisionWithCars(false);
  scene->runtime->RunFrames(40);
  EXPECT_FALSE(car->ActiveInHierarchy());
  EXPECT_GT(ball().transform().Position().z, 62.0f);
}

}  // namespace
