// A kick down a recycled road: the ball flies in pass-through mode, smashes the cars its trigger
// meets, bounces on road pieces that are lifted ahead of it by a whole loop, and comes to rest.
#include <map>
#include <memory>

#include "PhysicsTest.h"
#include "engine/physics/PhysicMaterial.h"

using namespace engine;

namespace {

constexpr int kCars = 8;
constexpr int kPieces = 10;
constexpr float kPiece = 244.45f;

class Smasher : public Component {
 public:
  std::map<std::string, int> smashed;
  void OnTriggerEnter(Collider& other) override {
    GameObject& car =
        other.gameObject().CompareTag("Cars") ? other.gameObject() : other.transform().Parent()->gameObject();
    ++smashed[car.Name()];
    car.SetActive(false);
  }
};

TEST_F(PhysicsTest, AKickDownARecycledRoadSmashesCarsAndComesToRest) {
  // The ball's body on 19 ignores cars; its trigger on 20 sees nothing but cars.
  Physics::IgnoreLayerCollision(19, kCars);
  Physics::IgnoreLayerCollision(20, 0);
  std::vector<GameObject*> pieces;
  for (int p = 0; p < kPieces; ++p) {
    GameObject* piece = GameObject::Create("Piece" + std::to_string(p));
    piece->transform().SetPosition(Vec3(0, 0, static_cast<float>(p) * kPiece));
    auto* floor = Box("Floor", Vec3(0), Vec3(60, 1, kPiece));
    floor->transform().SetParent(&piece->transform(), false);
    floor->transform().SetLocalPosition(Vec3(0, -0.5f, kPiece * 0.5f));
    floor->GetComponent<BoxCollider>()->SetSharedMaterial(std::make_shared<PhysicMaterial>(0.6f, 0.45f));
    for (int c = 0; c < 3; ++c) {
      GameObject* car = GameObject::Create("Car" + std::to_string(p) + "_" + std::to_string(c));
      car->SetTag("Cars");
      car->transform().SetParent(&piece->transform(), false);
      car->transform().SetLocalPosition(Vec3(0, 0, 60.0f + 60.0f * static_cast<float>(c)));
      auto* body = Box("Body", Vec3(0), Vec3(4, 3, 5), kCars);  // the collider on an untagged child
      body->transform().SetParent(&car->transform(), false);
      body->transform().SetLocalPosition(Vec3(0, 1.5f, 0));
    }
    pieces.push_back(piece);
  }

  Rigidbody* ball = Ball("Ball", Vec3(0, 20.4f, 0), 0.2f, 19);
  ball->SetMass(0.45f);
  ball->SetDrag(0.02f);
  ball->SetDetectionMode(CollisionDetectionMode::Continuous);
  ball->SetConstraints(RigidbodyConstraints::FreezeRotation);
  ball->SetSleepingAllowed(false);
  auto ballMaterial = std::make_shared<PhysicMaterial>(0.15f, 0.6f);
  ballMaterial->frictionCombine = PhysicMaterialCombine::Minimum;  // a slippery ball slides far
  ball->GetComponent<SphereCollider>()->SetSharedMaterial(ballMaterial);
  auto* trigger = GameObject::Create("Ball_Trigger", &ball->gameObject());
  trigger->SetLayer(20);
  auto* sphere = trigger->AddComponent<SphereCollider>();
  sphere->SetRadius(1.5f);
  sphere->SetTrigger(true);
  auto* smasher = trigger->AddComponent<Smasher>();

  ball->AddForce(Vec3(0, 700, 3000));  // a continuous force for one step
  int front = kPieces - 1, back = 0;
  for (int step = 0; step < 5000 && (step < 50 || glm::length(ball->Velocity()) > 0.1f); ++step) {
    Steps(1);
    // Recycle the piece behind the ball to the front of the road.
    const float z = ball->transform().Position().z;
    if (z > pieces[static_cast<size_t>(back)]->transform().Position().z + kPiece * 1.5f) {
      const Vec3 p = pieces[static_cast<size_t>(front)]->transform().Position();
      pieces[static_cast<size_t>(back)]->transform().SetPosition(p + Vec3(0, 0, kPiece));
      for (Transform* child : pieces[static_cast<size_t>(back)]->transform().Children())
        child->gameObject().SetActive(true);  // the cars come back with their piece
      front = back;
      back = (back + 1) % kPieces;
    }
  }
  const Vec3 rest = ball->transform().Position();
  EXPECT_GT(rest.z, kPieces * kPiece);  // further than one loop of the road: it was recycled
  EXPECT_NEAR(rest.y, 0.2f, 0.03f);
  EXPECT_LT(glm::length(ball->Velocity()), 0.1f);
  // A smashed car is hidden, so it is met again only after its piece was recycled ahead.
  ASSERT_GE(smasher->smashed.size(), 10u);
  for (const auto& [name, count] : smasher->smashed) EXPECT_LE(count, 2) << name;
  // The first piece's cars were flown over, then met once their piece had moved 2444.5 m on.
  EXPECT_EQ(smasher->smashed.count("Car0_0"), 1u);
}

}  // namespace
