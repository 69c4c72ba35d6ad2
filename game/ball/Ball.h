#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "game/progression/BallData.h"
#include "game/shared/GameDefine.h"
#include "game/shared/Timer.h"

namespace engine {
class CapsuleCollider;
class Collider;
class GameObject;
class Material;
class ParticleSystem;
class PhysicMaterial;
class SphereCollider;
class Transform;
struct Collision;
}  // namespace engine

class GameController;
class TrailControl;
class Trajectory;

// The ball. Flight: the launch with the swing's force, the per-step velocity rules (side walls,
// fall cap, horizontal floor), the spin, the last roll of an egg-shaped ball, the stop test that
// hands the landing to the game controller, and the reset to the tee (Ball.cpp). Contacts, the two
// car modes, smashing cars, bouncer and road-board jumps (BallCollisions.cpp). Models, outline,
// light, shadow, trails and effects (BallAppearance.cpp).
//
// The ball object carries a Rigidbody, a SphereCollider (flight shape, its shared material is the
// ball's material), a CapsuleCollider (rest shape of an egg), a Trajectory and this component, and
// the children "Ball_Parent" (models; the camera's follow point), "Fx_Point" (trails and effects,
// detached at creation) and "Ball_Trigger" (the car trigger, with a BallTrigger).
class Ball : public engine::Component {
 public:
  // ---- Flight ----
  static constexpr int VELOCITY_STOP_STAY_FRAME = 10;
  static constexpr float BORDER_WIDTH = 560.0f;
  static constexpr engine::Vec3 BALL_GENERATE_POINT{0.0f, 20.4f, 0.0f};
  static constexpr float LOW_HEIGHT = 100.0f;
  static constexpr float HIGH_HEIGHT = 500.0f;
  static constexpr int BALL_COUNT = 70;
  // Layers of the two car modes.
  static constexpr int SOLID_BALL_LAYER = 12;
  static constexpr int PASS_BALL_LAYER = 19;
  static constexpr int SOLID_TRIGGER_LAYER = 0;
  static constexpr int PASS_TRIGGER_LAYER = 20;
  // The layer the ball expects cars on; the ball sets the matrix for it when it is created.
  static constexpr int CAR_LAYER = 13;

  Ball();

  engine::Ref<engine::SphereCollider> curSphereCol;
  engine::Ref<engine::CapsuleCollider> curCapsuleCol;
  const BallData* curballdata = nullptr;
  std::shared_ptr<engine::PhysicMaterial> physicMat;
  engine::Ref<engine::Rigidbody> ballRigid;
  int speedStayFrame = 0;
  bool IsBallStopFlag = false;
  bool IsSelfRotation = false;
  float rotationSpeed = 8.0f;
  engine::Vec3 rotateDir{0.0f};
  engine::Vec3 rotateRatio{0.0f};
  engine::Ref<Trajectory> CurTrajectory;
  engine::Vec3 lastPos{0.0f};
  // Raised every frame of a flight with the ball's distance (local z).
  Void_Float_Delegate distanceUIUpdate;
  engine::RigidbodyConstraints rotationCons = engine::RigidbodyConstraints::FreezeRotation;
  engine::RigidbodyConstraints rotationConsNone = engine::RigidbodyConstraints::None;
  float MaxDrag = 100.0f;
  Timer DragTimer;
  float startDrag = 0.0f;
  float maxdragtime = 2.0f;
  static constexpr float MinBounceForce_Y = 0.5f;
  float BounCiness_Start = 1.0f;
  std::array<float, 3> JumpStrength{750.0f, 750.0f, 750.0f};
  float BounceUpgradeEffect = 0.5f;
  engine::Vec3 TempVelocity{0.0f};
  engine::Vec3 XZVel{0.0f};
  float XZVelRatio = 1.2f;
  engine::Vec3 tempVel{0.0f};

  // The launch, when the kicker's foot reaches the ball.
  void SwingTheBall();
  // Back to the tee.
  void ResetBallState();
  // Applies the bounciness upgrade to the ball and the road.
  void UpgradeBallProperty();
  // The in-air tap bounce, on every contact event (the collision may be absent).
  void ClickBounce(const engine::Collision* collision);
  void startDragTimer();
  void stopDragTimer();
  void OnDragTimerChanged(float time);
  void CheckCollider(bool isStop);
  void SetBallMoveState();
  void SetBallStopState();
  bool IsVelocityStop() const;
  bool IsPosSame() const;
  bool IsVelocityRotationStop() const;

  engine::Vec3 velocity() const;
  engine::Transform* CamFollowPoint();
  EularEvaluation CurEvaluation() const { return curEvaluation; }
  bool HasCollisionOthers() const { return hasCollisionOthers; }
  // The current ball's collider type: 0 sphere-type, 1 capsule-type (egg).
  int ColliderType() const { return curballdata ? curballdata->ColliderType : 0; }

  // The per-step rules, in their order (also run by FixedUpdate).
  void VelocityRules();
  void SpinStep();
  void LastRollDrag();
  // The per-frame stop test and distance report.
  void StopTest();

  // ---- Collisions ----
  static constexpr float COLLISION_START_SPEED_SQR = 16.0f;
  static constexpr const char* CAR_TAG = "Cars";

  bool hasCollisionOthers = false;
  std::vector<engine::Ref<engine::Collider>> collisionNames;
  bool willCollisionCars = false;
  std::vector<engine::Ref<engine::GameObject>> movedCars;  // a stack, latest at the back
  engine::Ref<engine::GameObject> ballTrigger;
  int startCollisionFrame = 0;
  engine::Ref<engine::GameObject> car;
  float curBouncerVal = 1.0f;
  float BouncerAngle = 45.0f;
  float BouncerStrength = 2000.0f;

  // Solid (true: bounces off cars) or pass-through (false: flies through and smashes them).
  void SetBallCollisionWithCars(bool willCollision);
  // The trigger child met a collider: smash the car.
  void OnCarsTriggerEnter(engine::Collider& other);
  // Brings back every car smashed in this kick cycle.
  void ResetCars();
  void DoBouncerJump();
  void DoRoadBoardJump();
  // The per-frame fall back to solid mode of a crawling pass-through ball.
  void CarCollisionSwitch();
  // Sets up the collision matrix of the car modes: the pass-through body ignores the cars' layer
  // and the pass-through trigger sees only it. Run for CAR_LAYER at creation; a course that puts
  // its cars on another layer calls it with that one.
  static void SetupCarLayers(int carLayer);

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

  // ---- Appearance ----
  static constexpr float trailTime = 0.1f;
  int CurBallID = 0;
  EularEvaluation curEvaluation = EularEvaluation::Normal;
  engine::Ref<engine::GameObject> ballParentObj;
  std::array<engine::Ref<engine::GameObject>, BALL_COUNT> Balls;
  engine::Ref<engine::GameObject> fxParentObj;
  engine::Ref<engine::GameObject> perfectTrail;
  engine::Ref<engine::GameObject> greatTrail;
  engine::Ref<TrailControl> trailControl;
  std::shared_ptr<engine::Material> curBallMat;
  engine::Vec4 startL{-0.02f, 0.49f, -0.6f, 0.0f};
  engine::Vec4 endL{-0.02f, 0.49f, 0.6f, 0.0f};
  bool willShowPerfectTrail = false;
  Timer BounceTrailTimer;
  float FXElastTrailTime = 1.5f;
  bool IsShowFXElastTrail = false;
  engine::Ref<engine::ParticleSystem> GoldEat;
  engine::Ref<engine::ParticleSystem> BouncerEffect;
  Timer goldeffecttimer;
  Timer bouncereffecttimer;
  float effectGoldduring = 1.2f;
  float effectbouncerduring = 0.6f;
  std::vector<engine::GameObject*> TargetRenderObjList;
  // The shadow the ball made from its template, when no shadow was provided before.
  engine::Ref<engine::GameObject> ballShadowObj;
  static constexpr const char* SHADOW_TEMPLATE = "Items/BallRealTimeShadow";

  void ChangeBall(int ID);
  void FxSet(EularEvaluation evaluation);
  // Moves the effects holder ("Fx_Point") to the ball, as every frame of a kick does.
  void UpdateFxParentPos();
  void BallRotateLerp(float r);
  void ChangeBallColor(const std::string& colorname);
  void FXElastTrail();
  void DisablegreatTrail();
  void PlayEatGoldEffect();
  void PlayBouncerEffect();
  void PlayEnterDoorEffect(engine::GameObject* door) {}
  void SetBallShowFire();
  void SetBallShowNormal();
  void ResetBallShadow();
  void AddXRayMat(engine::GameObject& BallObj);
  std::shared_ptr<engine::Material> BallXRayMat();
  // The per-frame effects holder and effect timers.
  void EffectsFrame();
  void EffectTimers();

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Hides the bounce trail and puts the trail lengths back (the reset's appearance part).
  void ResetTrails();
  int fixedStepsSinceFrame_ = 0;
  void AwakeAppearance();
  engine::Transform* FxPoint() const;
  engine::Transform* BallParent() const;
  // The scene's game controller, or null (never creates one). Without one the ball is not
  // kicked, bounces on no tap and keeps its bounciness; it still reports its landing as an event.
  GameController* Controller() const;
  engine::Provision<Ball> provision_;  // the ball in play, for the layers above
  void SetTrailActive(engine::GameObject* trail, bool active);
  std::shared_ptr<engine::Material> mBallXRayMat;
};
