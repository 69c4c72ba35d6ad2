/*
 * Checks how the materials of two touching colliders merge into one value, first by calling the
 * combine function directly and then by watching the simulation use the result. The height tests
 * share a fixture that drops a ball on a floor and measures its rebound, so a wrong rule shows up
 * as a wrong height. Set-up hands the two materials to the colliders and the tests change them
 * afterwards, which relies on the colliders sharing them. The friction test slides boxes over the
 * same floor.
 */
#include <memory>

#include "PhysicsTest.h"
#include "engine/physics/PhysicMaterial.h"

using namespace engine;
using Combine = PhysicMaterialCombine;

namespace {

struct CombineCase {
  float a;
  Combine modeA;
  float b;
  Combine modeB;
  float expected;
};

class CombineModes : public ::testing::TestWithParam<CombineCase> {};

TEST_P(CombineModes, UseTheWinningModeOfTheTwo) {
  const CombineCase& c = GetParam();
  EXPECT_FLOAT_EQ(PhysicMaterial::Combine(c.a, c.modeA, c.b, c.modeB), c.expected);
  // The swapped call must give the same answer, so the winning mode may depend on the modes but
  // not on the argument order.
  EXPECT_FLOAT_EQ(PhysicMaterial::Combine(c.b, c.modeB, c.a, c.modeA), c.expected);
}

// The rows rank the modes from weakest to strongest as Average, Minimum, Multiply, Maximum.
// Multiply against Minimum gives 0.8 · 0.4 = 0.32, where Minimum would have given 0.4.
INSTANTIATE_TEST_SUITE_P(Table, CombineModes,
                         ::testing::Values(CombineCase{0.8f, Combine::Average, 0.4f, Combine::Average, 0.6f},
                                           CombineCase{0.8f, Combine::Minimum, 0.4f, Combine::Average, 0.4f},
                                           CombineCase{0.8f, Combine::Multiply, 0.4f, Combine::Minimum, 0.32f},
                                           CombineCase{0.8f, Combine::Maximum, 0.4f, Combine::Multiply, 0.8f},
                                           CombineCase{0.2f, Combine::Average, 0.9f, Combine::Maximum, 0.9f}));

// A ball dropped on a floor; reports the top of its first rebound.
class Bounce : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    floorMaterial = std::make_shared<PhysicMaterial>();
    ballMaterial = std::make_shared<PhysicMaterial>();
    Floor()->GetComponent<BoxCollider>()->SetSharedMaterial(floorMaterial);
    // The centre starts one radius above dropHeight, at 5.5, so the ball's bottom falls 5 m to the
    // floor's top at 0.
    ball = Ball("Ball", Vec3(0, dropHeight + 0.5f, 0), 0.5f);
    ball->GetComponent<SphereCollider>()->SetSharedMaterial(ballMaterial);
  }

  // Height of the ball's bottom at the top of the next rebound (0 when it does not leave the floor).
  float NextRebound() {
    bool wentDown = false, rose = false;
    float peak = 0.0f;
    for (int i = 0; i < 400; ++i) {
      Steps(1);
      const float bottom = ball->transform().Position().y - 0.5f;
      const float vy = ball->Velocity().y;
      // Waits for the fall first, so a call made at the top of one rebound measures the next one
      // and not the height it starts from.
      if (!wentDown) {
        wentDown = bottom < 0.05f;
        continue;
      }
      peak = std::max(peak, bottom);
      rose = rose || vy > 0.0f;
      // vy can still be negative just after the fall, so stopping needs a rise first. A ball that
      // never rises uses up the 400 steps, 8 s, and the peak stays near 0.
      if (rose && vy <= 0.0f) break;
    }
    return peak;
  }

  const float dropHeight = 5.0f;
  std::shared_ptr<PhysicMaterial> floorMaterial, ballMaterial;
  Rigidbody* ball = nullptr;
};

struct BounceCase {
  float ball;
  Combine ballMode;
  float floor;
  Combine floorMode;
  float combined;
};

class BounceHeights : public Bounce, public ::testing::WithParamInterface<BounceCase> {};

// A bounce keeps e of the speed, so the ball rises to e² of its drop.
TEST_P(BounceHeights, FollowTheCombinedBounciness) {
  const BounceCase& c = GetParam();
  ballMaterial->bounciness = c.ball;
  ballMaterial->bounceCombine = c.ballMode;
  floorMaterial->bounciness = c.floor;
  floorMaterial->bounceCombine = c.floorMode;
  // A combined 0.6 gives 0.36 · 5 = 1.8 m, and the check allows 0.27 m either way.
  const float expected = c.combined * c.combined * dropHeight;
  EXPECT_NEAR(NextRebound(), expected, 0.05f * dropHeight + 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Table, BounceHeights,
                         ::testing::Values(BounceCase{0.8f, Combine::Average, 0.4f, Combine::Average, 0.6f},
                                           BounceCase{0.8f, Combine::Minimum, 0.4f, Combine::Average, 0.4f},
                                           BounceCase{0.9f, Combine::Multiply, 0.9f, Combine::Average, 0.81f},
                                           BounceCase{0.9f, Combine::Maximum, 0.1f, Combine::Multiply, 0.9f},
                                           BounceCase{1.0f, Combine::Average, 1.0f, Combine::Average, 1.0f},
                                           BounceCase{0.0f, Combine::Average, 0.0f, Combine::Average, 0.0f}));

TEST_F(Bounce, AMaterialChangeTakesEffectOnTheNextContact) {
  ballMaterial->bounciness = 0.8f;
  floorMaterial->bounciness = 0.8f;
  const float first = NextRebound();
  EXPECT_NEAR(first, 0.64f * dropHeight, 0.08f * dropHeight);
  // The second fall starts from first and not from dropHeight: about 3.2 m becomes 0.36 · 3.2 =
  // 1.15 m.
  ballMaterial->bounciness = 0.4f;  // average with 0.8: 0.6
  const float second = NextRebound();
  EXPECT_NEAR(second, 0.36f * first, 0.08f * first + 0.02f);
}

TEST_F(Bounce, FrictionStopsASlidingBoxOnlyWhenThereIsSome) {
  auto slider = [&](float friction, float x) {
    auto* object = Box("Slider", Vec3(x, 0.5f, 0), Vec3(1, 1, 1));
    auto material = std::make_shared<PhysicMaterial>(friction, 0.0f);
    // Minimum gives the ice min(0, 1) = 0 against the floor, where averaging would leave 0.5 and
    // slow it.
    material->frictionCombine = Combine::Minimum;
    object->GetComponent<BoxCollider>()->SetSharedMaterial(material);
    auto* body = object->AddComponent<Rigidbody>();
    body->SetVelocity(Vec3(0, 0, 5));
    return body;
  };
  floorMaterial->friction = 1.0f;
  Rigidbody* ice = slider(0.0f, 10.0f);
  Rigidbody* rubber = slider(1.0f, 20.0f);
  // At friction 1 the rubber box slows by about 9.81 m/s², so its 5 m/s is gone after 0.51 s and
  // 1.27 m, well within these 2 s.
  Steps(100);
  EXPECT_NEAR(ice->Velocity().z, 5.0f, 0.05f);
  EXPECT_NEAR(rubber->Velocity().z, 0.0f, 0.05f);
  EXPECT_LT(rubber->transform().Position().z, 2.0f);
}

}  // namespace
