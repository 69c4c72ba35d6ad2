// The ball's contacts: the bounce sound and the damping of slow bounces, the contact set, the two
// car modes, smashing and bringing back cars, and the bouncer-pad and road-board jumps.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/ball/Ball.h"
#include "game/flow/Effects.h"
#include "game/flow/GameController.h"
#include "game/flow/GameSound.h"
#include "game/progression/MissionManager.h"
#include "game/shared/ActiveStateUtil.h"

// Turns physics contacts into ball behaviour. The three contact callbacks maintain the set of
// touched colliders and the flag hasCollisionOthers, and each passes the event on to ClickBounce.
// That flag drives CarCollisionSwitch, which returns a crawling pass-through ball to solid mode;
// in pass-through mode the trigger smashes cars and stacks them for ResetCars. The two jumps act
// directly on the rigidbody, reversing a fall before they push.
void Ball::OnCollisionEnter(const engine::Collision& collision) {
  const engine::Vec3 v = velocity();
  // Tested before the flag is raised, so the sound marks a landing from free flight and stays
  // silent when a touching ball meets another collider.
  if (!hasCollisionOthers)
    if (GameSound* sound = engine::Service<GameSound>())
      sound->PlayUpspringEffect(std::fabs(v.y) >= 5.0f ? 1.0f : std::fabs(v.y) * 0.5f);
  hasCollisionOthers = true;
  engine::Collider* other = collision.collider;
  // Each collider is stored once, so the contact set empties when the last distinct collider is
  // left.
  if (other && std::none_of(collisionNames.begin(), collisionNames.end(),
                            [other](const engine::Ref<engine::Collider>& c) { return c.Get() == other; }))
    collisionNames.emplace_back(other);
  // A slow ball on a bouncy surface loses half its vertical speed at each touch.
  if (physicMat && physicMat->bounciness > 0.5f && v.x < 5.0f && v.z < 5.0f)
    if (engine::Rigidbody* rb = ballRigid.Get()) rb->SetVelocity(engine::Vec3(v.x, v.y * 0.5f, v.z));
  ClickBounce(&collision);
}

void Ball::OnCollisionStay(const engine::Collision& collision) {
  hasCollisionOthers = true;
  ClickBounce(&collision);
}

void Ball::OnCollisionExit(const engine::Collision& collision) {
  engine::Collider* other = collision.collider;
  // Drop the collider, and any entry whose collider is gone.
  std::erase_if(collisionNames, [other](const engine::Ref<engine::Collider>& c) { return !c || c.Get() == other; });
  // Leaving one of two touched colliders keeps the flag up; it falls only with the last one.
  if (collisionNames.empty()) hasCollisionOthers = false;
  ClickBounce(&collision);
}

// Body layer, trigger layer and flag must change together: the layers decide what physics reports,
// and the flag decides how OnCarsTriggerEnter and CarCollisionSwitch react.
void Ball::SetBallCollisionWithCars(bool willCollision) {
  gameObject().SetLayer(willCollision ? SOLID_BALL_LAYER : PASS_BALL_LAYER);
  if (engine::GameObject* trigger = ballTrigger.Get())
    trigger->SetLayer(willCollision ? SOLID_TRIGGER_LAYER : PASS_TRIGGER_LAYER);
  willCollisionCars = willCollision;
}

void Ball::SetupCarLayers(int carLayer) {
  engine::Physics::IgnoreLayerCollision(PASS_BALL_LAYER, carLayer, true);
  engine::Physics::IgnoreLayerCollision(SOLID_BALL_LAYER, carLayer, false);
  // Rewrites the trigger's whole row: with cars on layer 13, that layer stays open and all others
  // are ignored. A later call for another layer moves this opening, but the body keeps ignoring
  // the earlier layer too.
  for (int layer = 0; layer < engine::Physics::kLayerCount; ++layer)
    engine::Physics::IgnoreLayerCollision(PASS_TRIGGER_LAYER, layer, layer != carLayer);
}

void Ball::CarCollisionSwitch() {
  if (!hasCollisionOthers || willCollisionCars) return;
  const engine::Vec3 v = velocity();
  if (glm::dot(v, v) < COLLISION_START_SPEED_SQR) {
    // Needs ten counted frames below speed 4 (16 squared) while touching. A fast touching frame
    // resets the count, whereas a frame in the air returns early and leaves it unchanged.
    if (++startCollisionFrame >= 10) {
      SetBallCollisionWithCars(true);
      SetTrailActive(perfectTrail.Get(), false);
    }
  } else {
    startCollisionFrame = 0;
  }
}

void Ball::OnCarsTriggerEnter(engine::Collider& other) {
  // Only a pass-through ball smashes, and only what is a car: the trigger also meets the road and
  // the ball's own parts on the layers it shares with them.
  if (willCollisionCars) return;
  engine::GameObject* hit = &other.gameObject();
  engine::GameObject* target = hit;
  // The collider may sit on a child of the car, so an untagged hit falls back to its direct
  // parent, one level up and no further.
  if (!hit->CompareTag(CAR_TAG)) {
    engine::Transform* parent = hit->transform().Parent();
    target = parent ? &parent->gameObject() : nullptr;
  }
  // The active test keeps a car with several colliders from being counted twice, as the first hit
  // has already switched it off.
  if (!target || !target->CompareTag(CAR_TAG) || !target->ActiveInHierarchy()) return;
  ActiveStateUtil::SetActiveRecursive(target, false);
  engine::Log::Info("Car smashed: " + target->Name());
  movedCars.emplace_back(target);
  car.Reset(target);
  if (Effects* fx = engine::Service<Effects>()) fx->ShowSmokeFx(target->transform().Position());
  if (GameSound* sound = engine::Service<GameSound>()) sound->PlayCarDestroyEffect();
  if (GameController* game = Controller())
    if (MissionManager* missions = game->CurMissionManager.Get())
      missions->UpdateMissionValue(GameDefine::DESTROY_CAR, 1);
}

// Restores the latest smashed car first and empties the stack, so a second call has nothing to do.
void Ball::ResetCars() {
  while (!movedCars.empty()) {
    engine::GameObject* smashed = movedCars.back().Get();
    movedCars.pop_back();
    ActiveStateUtil::SetActiveRecursive(smashed, true);
  }
}

void Ball::DoBouncerJump() {
  stopDragTimer();
  if (GameSound* sound = engine::Service<GameSound>()) sound->PlayBouncerEffect();
  // At 45 degrees this is (0, 0.5, 0.5), normalized to about 0.71 up and forward. With strength
  // 2000 and curBouncerVal 1 the force is 7840, about 5544 on each axis.
  const engine::Vec3 direction = glm::normalize(engine::Vec3(0.0f, BouncerAngle / 90.0f, 1.0f - BouncerAngle / 90.0f));
  const engine::Vec3 force = direction * BouncerStrength * curBouncerVal * 3.92f;
  if (engine::Rigidbody* rb = ballRigid.Get()) {
    engine::Vec3 v = rb->Velocity();
    // Reversing the fall first keeps the push from being spent on stopping it: -30 becomes 30 at a
    // bounciness of 1.
    if (v.y < 0.0f) {
      v.y = -v.y * BounCiness_Start;
      rb->SetVelocity(v);
    }
    rb->AddForce(force, engine::ForceMode::Force);
  }
  PlayBouncerEffect();
}

void Ball::DoRoadBoardJump() {
  engine::Rigidbody* rb = ballRigid.Get();
  if (!rb) return;
  engine::Vec3 v = rb->Velocity();
  if (v.y < 0.0f) {
    v.y = -v.y * BounCiness_Start;
    rb->SetVelocity(v);
  }
  stopDragTimer();
  // Scales with the speed after the reversal: 0 gives 1.1, 100 gives 3.3, and 200 or more gives
  // 5.5. At 100 the upward force is 750 * 3.3 * 2.9, about 7178.
  const float f = 1.1f + (5.5f - 1.1f) * std::clamp(glm::length(v) / 200.0f, 0.0f, 1.0f);
  rb->AddForce(engine::Vec3(0.0f, 1.0f, 0.0f) * JumpStrength[0] * f * 2.9f, engine::ForceMode::Force);
}
