// The ball's flight: launch, per-step velocity rules, spin, last roll, stop test and reset.
#include "game/ball/Ball.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EventStream.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "game/ball/BallTrigger.h"
#include "game/ball/SwingController.h"
#include "game/ball/Trajectory.h"
#include "game/flow/Effects.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/GameController.h"
#include "game/flow/PickUps.h"
#include "game/flow/Road.h"
#include "game/progression/MissionManager.h"

Ball::Ball() = default;

// Gives null when no controller exists instead of calling Instance(), so each caller tests the
// result.
GameController* Ball::Controller() const {
  return GameController::HasInstance() ? GameController::Instance() : nullptr;
}

engine::Transform* Ball::FxPoint() const {
  engine::GameObject* fx = fxParentObj.Get();
  return fx ? &fx->transform() : nullptr;
}

engine::Transform* Ball::BallParent() const {
  engine::GameObject* holder = ballParentObj.Get();
  return holder ? &holder->transform() : nullptr;
}

engine::Transform* Ball::CamFollowPoint() {
  if (!ballParentObj)
    if (engine::Transform* found = transform().Find("Ball_Parent")) ballParentObj.Reset(&found->gameObject());
  return BallParent();
}

engine::Vec3 Ball::velocity() const {
  engine::Rigidbody* rb = ballRigid.Get();
  return rb ? rb->Velocity() : engine::Vec3(0.0f);
}

void Ball::Awake() {
  provision_.Provide(this);
  ballRigid.Reset(GetComponent<engine::Rigidbody>());
  curSphereCol.Reset(GetComponent<engine::SphereCollider>());
  curCapsuleCol.Reset(GetComponent<engine::CapsuleCollider>());
  if (engine::SphereCollider* sphere = curSphereCol.Get()) physicMat = sphere->SharedMaterial();
  if (engine::Transform* fx = transform().Find("Fx_Point")) {
    fxParentObj.Reset(&fx->gameObject());
    // Detached so that it does not turn with the spinning ball. From here on it has to be reset
    // and destroyed separately, as ResetBallState and OnDestroy do.
    fx->SetParent(nullptr, true);
  }
  if (engine::Transform* holder = transform().Find("Ball_Parent")) ballParentObj.Reset(&holder->gameObject());
  CurTrajectory.Reset(GetComponent<Trajectory>());
  DragTimer.OnTimeChange.Add([this](float time) { OnDragTimerChanged(time); });

  // The car trigger child.
  if (engine::Transform* trigger = transform().Find("Ball_Trigger")) {
    ballTrigger.Reset(&trigger->gameObject());
    if (BallTrigger* relay = trigger->gameObject().GetComponent<BallTrigger>()) {
      engine::Ref<Ball> self(this);
      relay->OnCarTriggerEnter.Add([self](engine::Collider& other) {
        if (Ball* b = self.Get()) b->OnCarsTriggerEnter(other);
      });
    }
  }
  SetupCarLayers(CAR_LAYER);
  AwakeAppearance();
}

void Ball::OnDestroy() {
  // The effects holder was detached from the ball; it goes with it.
  if (engine::GameObject* fx = fxParentObj.Get()) engine::Destroy(fx);
}

void Ball::FixedUpdate() {
  ++fixedStepsSinceFrame_;
  if (FollowCamera* camera = engine::Service<FollowCamera>()) camera->CameraFixedUpdate();
  // SpinStep has to follow VelocityRules, as it turns the ball by the velocity just corrected.
  // When it ends the self rotation, LastRollDrag takes over within the same step.
  VelocityRules();
  SpinStep();
  LastRollDrag();
}

void Ball::Update() {
  // Runs first so that a ball stopped in this frame no longer reports its distance.
  StopTest();
  if (!IsBallStopFlag && !distanceUIUpdate.Empty()) distanceUIUpdate.Invoke(transform().LocalPosition().z);
  EffectsFrame();
  CarCollisionSwitch();
  EffectTimers();
  DragTimer.TimerUpdate(engine::Time::DeltaTime());
}

// ---- Launch ----

void Ball::SwingTheBall() {
  engine::Rigidbody* rb = ballRigid.Get();
  GameController* game = Controller();
  SwingController* swing = SwingController::HasInstance() ? SwingController::Instance() : nullptr;
  // The force comes from the swing and the upgrades from the controller: without them no kick.
  if (!rb || !game || !swing) return;
  rb->SetDrag(game->GetSpeed());
  const engine::Vec3 force = swing->GetForce();
  UpgradeBallProperty();
  // ResetBallState leaves the body kinematic; it has to be released before the force, which a
  // kinematic body would ignore.
  rb->SetKinematic(false);
  rb->SetUseGravity(true);
  SetBallMoveState();
  rb->SetVelocity(engine::Vec3(0.0f));
  rb->AddForce(force, engine::ForceMode::Force);
  if (Trajectory* trajectory = CurTrajectory.Get()) trajectory->ScaleTimeToSpeed(*rb, force, 10);
  if (PickUps* items = engine::Service<PickUps>()) items->SimulateAirItemPath(*rb, force);
  SetBallCollisionWithCars(CurEvaluation() != EularEvaluation::Perfect);
  if (willShowPerfectTrail) SetTrailActive(perfectTrail.Get(), true);
  game->canClickBounce = true;
  SetBallShowFire();
}

// Gives the ball's material and the road the same bounciness from the current upgrade. The
// material is looked up again in case the collider had none at Awake.
void Ball::UpgradeBallProperty() {
  if (GameController* game = Controller()) BounCiness_Start = game->GetElastic();
  if (!physicMat)
    if (engine::SphereCollider* sphere = curSphereCol.Get()) physicMat = sphere->SharedMaterial();
  if (physicMat) physicMat->bounciness = BounCiness_Start;
  if (Road* road = engine::Service<Road>()) road->SetFloorMaterial(BounCiness_Start);
}

// ---- Per-step rules ----

void Ball::VelocityRules() {
  engine::Rigidbody* rb = ballRigid.Get();
  if (IsBallStopFlag || !rb || rb->IsKinematic()) return;
  tempVel = rb->Velocity();
  const engine::Vec3 position = rb->Position();
  // Side walls, with one unit of slack before they act.
  if (position.x < -(BORDER_WIDTH + 1.0f) && tempVel.x < 0.0f) {
    // Mirrors the sideways speed alone. The sign test above keeps a ball already heading back from
    // being turned outward again, and the position is put on the border itself, one unit inside
    // the trigger line.
    rb->SetVelocity(engine::Vec3(-tempVel.x, tempVel.y, tempVel.z));
    rb->SetPosition(engine::Vec3(-BORDER_WIDTH, position.y, position.z));
  }
  if (position.x > BORDER_WIDTH + 1.0f && tempVel.x > 0.0f) {
    rb->SetVelocity(engine::Vec3(-tempVel.x, tempVel.y, tempVel.z));
    rb->SetPosition(engine::Vec3(BORDER_WIDTH, position.y, position.z));
  }
  // Fall cap.
  TempVelocity = rb->Velocity();
  if (TempVelocity.y < -1000.0f) {
    TempVelocity.y = -1000.0f;
    rb->SetVelocity(TempVelocity);
  }
  // Horizontal floor: a steep ball keeps at least 1.2 times its vertical speed down the road.
  const engine::Vec3 v = rb->Velocity();
  XZVel = engine::Vec3(v.x, 0.0f, v.z);
  // With v = (0, -50, 30) the ball has 30 across against 50 × 1.2 = 60, so it leaves as (0, -50,
  // 60). A ball moving towards negative z is held to a ratio of 1.
  XZVelRatio = v.z >= 0.0f ? 1.2f : 1.0f;
  const float vertical = std::fabs(v.y);
  const float horizontal = glm::length(XZVel);
  if (vertical > 10.0f && horizontal <= vertical * XZVelRatio) {
    // A ball moving straight up or down has no direction to push along, so it stays vertical and
    // no division by zero occurs.
    const engine::Vec3 along = horizontal > 0.0f ? XZVel / horizontal : engine::Vec3(0.0f);
    rb->SetVelocity(along * (vertical * XZVelRatio) + engine::Vec3(0.0f, v.y, 0.0f));
  }
}

void Ball::SpinStep() {
  if (!IsSelfRotation) return;
  engine::Rigidbody* rb = ballRigid.Get();
  if (!rb) return;
  const engine::Vec3 v = rb->Velocity();
  rotateRatio = engine::Vec3(v.x, 0.0f, v.z);
  // Up crossed with the travel direction gives the rolling axis: moving along +z yields +x, which
  // carries the top of the ball forward. A still or purely vertical ball gives length 0 and is not
  // turned.
  const engine::Vec3 axis = glm::cross(engine::Vec3(0.0f, 1.0f, 0.0f), rotateRatio);
  const float axisLength = glm::length(axis);
  if (axisLength > 0.0f) {
    rotateDir = axis / axisLength;
    const float degrees = glm::length(rotateRatio) * engine::Time::FixedDeltaTime() * rotationSpeed;
    const engine::Quat turn = engine::math::AngleAxis(degrees, rotateDir);
    if (rb->IsKinematic())
      transform().SetRotation(turn * transform().Rotation());
    else
      rb->SetRotation(turn * rb->Rotation());
  }
  // Leaves before the constraints are put back, since SetBallStopState has freed them.
  if (IsBallStopFlag) return;
  // The last roll of an egg: once slow and low it tumbles freely under a rising drag.
  if (GameController::gameState == GameState::Run && IsVelocityRotationStop() &&
      transform().LocalPosition().y < 10.0f && ColliderType() == 1) {
    // With the flag down, SpinStep does nothing until SetBallMoveState raises it again. The
    // constraints are freed so that physics can tumble the egg, and the capsule replaces the
    // sphere.
    IsSelfRotation = false;
    rb->SetConstraints(rotationConsNone);
    startDragTimer();
    CheckCollider(true);
    return;
  }
  if (rb->Constraints() != rotationCons) rb->SetConstraints(rotationCons);
}

void Ball::LastRollDrag() {
  if (IsSelfRotation) return;
  engine::Rigidbody* rb = ballRigid.Get();
  if (!rb || rb->IsKinematic()) return;
  // Squared damping on each of the ball's own axes, with the sign kept by v × |v|: a local
  // velocity of (2, 0, -3) gives a force of (-4, 0, 9).
  const engine::Vec3 local = transform().InverseTransformDirection(rb->Velocity());
  const engine::Vec3 force(-local.x * std::fabs(local.x), -local.y * std::fabs(local.y), -local.z * std::fabs(local.z));
  rb->AddForce(transform().TransformDirection(force), engine::ForceMode::Force);
}

// ---- Drag ramp ----

void Ball::startDragTimer() {
  if (engine::Rigidbody* rb = ballRigid.Get()) startDrag = rb->Drag();
  DragTimer.SetTimerStart(maxdragtime, true);
}

void Ball::OnDragTimerChanged(float time) {
  const float half = maxdragtime * 0.5f;
  // Nothing changes in the first half. After that the drag climbs linearly: with maxdragtime 4,
  // startDrag 1 and MaxDrag 5, time 3 gives 1 + 4 × 1 / 2 = 3.
  if (time <= half) return;
  const float ramp = startDrag + (MaxDrag - startDrag) * (time - half) / half;
  // std::clamp needs its lower bound first, and startDrag may lie above MaxDrag.
  const float drag = std::clamp(ramp, std::min(startDrag, MaxDrag), std::max(startDrag, MaxDrag));
  if (engine::Rigidbody* rb = ballRigid.Get()) rb->SetDrag(drag);
}

// Undoes the last roll: spin, constraints and the sphere collider come back through
// SetBallMoveState, and the drag returns to the launch value.
void Ball::stopDragTimer() {
  DragTimer.stopTimer();
  SetBallMoveState();
  if (engine::Rigidbody* rb = ballRigid.Get())
    if (GameController* game = Controller()) rb->SetDrag(game->GetSpeed());
}

// ---- Shape and state ----

void Ball::CheckCollider(bool isStop) {
  // The capsule serves just an egg (ColliderType() 1) in its last roll; other types keep the
  // sphere throughout. A missing collider is skipped.
  engine::SphereCollider* sphere = curSphereCol.Get();
  engine::CapsuleCollider* capsule = curCapsuleCol.Get();
  const bool egg = ColliderType() == 1;
  if (isStop) {
    if (!egg) return;
    if (sphere) sphere->SetEnabled(false);
    if (capsule) capsule->SetEnabled(true);
    return;
  }
  if (sphere) {
    sphere->SetEnabled(true);
    sphere->SetRadius(egg ? 0.27f : 0.2f);
  }
  if (capsule) capsule->SetEnabled(false);
}

void Ball::SetBallMoveState() {
  IsBallStopFlag = false;
  IsSelfRotation = true;
  if (engine::Rigidbody* rb = ballRigid.Get()) rb->SetConstraints(rotationCons);
  CheckCollider(false);
}

// IsSelfRotation and the colliders stay as they are; the next SetBallMoveState restores them.
void Ball::SetBallStopState() {
  IsBallStopFlag = true;
  if (engine::Rigidbody* rb = ballRigid.Get()) rb->SetConstraints(rotationConsNone);
}

// ---- Tap bounce ----

void Ball::ClickBounce(const engine::Collision* collision) {
  GameController* game = Controller();
  if (!game || !game->willBounceWhileCollision) return;
  game->SetCollision();
  engine::Vec3 d = velocity();
  if (glm::dot(d, d) > 1.0f) d = glm::normalize(d);
  if (IsVelocityStop() || IsVelocityRotationStop()) return;
  stopDragTimer();
  // The checks above leave a speed of at least 1.5, so d has unit length by now and the push does
  // not depend on how fast the ball was. Its upward part is replaced by a fixed one.
  d.y = MinBounceForce_Y;
  // The index rises as curBounceTimes falls and is held to 0..2: with MAX_BOUNCE_TIMES 3 and
  // curBounceTimes 1 it is 2.
  const int index = std::clamp(GameController::MAX_BOUNCE_TIMES - game->curBounceTimes, 0, 2);
  // At GetElastic() 0.1 the upgrade factor is exactly 1; at 0.3 with BounceUpgradeEffect 0.5 it is
  // 0.5 × 2 + 1 = 2.
  const engine::Vec3 force = d * JumpStrength[static_cast<size_t>(index)] *
                             (BounceUpgradeEffect * (10.0f * game->GetElastic() - 1.0f) + 1.0f) * 2.9f;
  if (engine::Rigidbody* rb = ballRigid.Get()) rb->AddForce(force, engine::ForceMode::Force);
  if (collision && collision->ContactCount() > 0)
    if (Effects* fx = engine::Service<Effects>())
      fx->ShowBounce(collision->GetContact(0).point, collision->GetContact(0).normal);
  FXElastTrail();
  if (MissionManager* missions = game->CurMissionManager.Get())
    missions->UpdateMissionValue(GameDefine::CLICK_BOUNCE_TIMES, 1);
}

// ---- Slowness and the stop ----

bool Ball::IsVelocityStop() const {
  const engine::Vec3 v = velocity();
  // Tests each axis by itself, unlike IsVelocityRotationStop, which takes the length: (1, 0, 0) is
  // slow enough for that one but not for this.
  return std::fabs(v.x) <= 0.5f && std::fabs(v.y) <= 0.5f && std::fabs(v.z) <= 0.5f;
}

bool Ball::IsPosSame() const {
  const engine::Vec3 p = transform().LocalPosition();
  // x and z must match exactly, so the slightest drift counts as motion, while y may jitter by
  // less than 0.05.
  return p.x == lastPos.x && p.z == lastPos.z && std::fabs(p.y - lastPos.y) < 0.05f;
}

bool Ball::IsVelocityRotationStop() const {
  return glm::length(velocity()) < 1.5f;
}

void Ball::StopTest() {
  // A frame that ran no physics step brings no new motion: it is not counted as a slow frame
  // (the pose would read as unchanged whenever frames are shorter than the step).
  const bool stepped = fixedStepsSinceFrame_ > 0;
  fixedStepsSinceFrame_ = 0;
  if (GameController::gameState != GameState::Run) return;
  engine::Rigidbody* rb = ballRigid.Get();
  if (!rb) return;
  // A ball that has dropped this low ends its flight at once, without counting slow frames.
  if (transform().Position().y < -5.0f) {
    if (IsBallStopFlag) return;
    rb->SetVelocity(engine::Vec3(0.0f));
    rb->SetKinematic(true);
    SetBallStopState();
  } else {
    if (IsBallStopFlag) {
      // Clears the count after a landing so that the next flight starts from 0.
      speedStayFrame = 0;
      return;
    }
    if (stepped) {
      if (IsVelocityStop() || IsPosSame()) ++speedStayFrame;
      lastPos = transform().LocalPosition();
    }
    if (speedStayFrame < VELOCITY_STOP_STAY_FRAME) return;
    rb->SetVelocity(engine::Vec3(0.0f));
    SetBallStopState();
    // Type 0 is frozen on the spot; other shapes stay dynamic and may still settle.
    if (ColliderType() == 0) rb->SetKinematic(true);
  }
  // End of the flight.
  GameController* game = Controller();
  // Reached once per flight: both branches above set IsBallStopFlag, and a set flag returns early
  // until SetBallMoveState clears it.
  if (game) game->SetClickBounceDisabled();
  const engine::Vec3 target = transform().LocalPosition();
  engine::EventStream::Emit("land", {{"x", target.x}, {"y", target.y}, {"z", target.z}});
  if (game) game->ShowFlag(target);
  hasCollisionOthers = false;
  if (Trajectory* trajectory = CurTrajectory.Get()) trajectory->Reset();
}

// ---- Reset ----

void Ball::ResetBallState() {
  transform().SetLocalPosition(BALL_GENERATE_POINT);
  if (engine::Transform* fx = FxPoint()) fx->SetLocalPosition(BALL_GENERATE_POINT);
  transform().SetLocalEulerAngles(engine::Vec3(0.0f));
  if (GameController* game = Controller()) BounCiness_Start = game->GetElastic();
  if (physicMat) physicMat->bounciness = BounCiness_Start;
  if (Road* road = engine::Service<Road>()) road->SetFloorMaterial(BounCiness_Start);
  if (engine::Rigidbody* rb = ballRigid.Get()) {
    rb->SetVelocity(engine::Vec3(0.0f));
    rb->SetKinematic(true);
  }
  // The stop flag keeps VelocityRules and the distance report idle until the next launch.
  SetBallStopState();
  SetTrailActive(perfectTrail.Get(), false);
  SetTrailActive(greatTrail.Get(), false);
  hasCollisionOthers = false;
  ResetCars();
  ResetTrails();
  SetBallShowNormal();
}
