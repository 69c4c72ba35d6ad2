#pragma once
#include <array>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/Tween.h"
#include "game/flow/FollowCamera.h"
#include "game/shared/GameDefine.h"
#include "game/shared/Timer.h"

class Ball;
namespace engine {
class Camera;
class Rigidbody;
class Transform;
class GameObject;
}  // namespace engine

// Moves the camera rig: follows the kicked ball (rising, pitching down and closing in faster as it
// climbs), swings into the feature views of the ball, character, mission and arrow screens, zooms
// out during a Perfect kick's slow motion, shakes on a Perfect strike, sets the per-layer culling
// distances and publishes the camera-angle ratio to the shaders and the record flag.
//
// The rig: this object (the root, moved by following and the feature views) → "Camera_Parent"
// (shaken) → "Main Camera_-1" (the main camera). TargetRota is a pivot standing at the world
// origin with TargetPoint as its child at the follow offset.
//
// Provides itself as the FollowCamera of the layers below, and as itself (the scene's camera
// controller) to the layers above.
class CameraController : public engine::Component, public FollowCamera {
 public:
  enum class CameraState { None = 0, Low = 1, Normal = 2, High = 3 };

  struct TransInfo {
    engine::Vec3 pos{0.0f};
    float eular_X = 0.0f;
  };

  static constexpr float MAX_LERP_FACTOR = 1.0f;
  static constexpr float MIN_HEIGHT_LERP = 120.0f;
  static constexpr float MAX_HEIGHT_LERP = 360.0f;
  static constexpr float MIN_HEIGHT_LERP_SPEED = 70.0f;
  static constexpr float MAX_HEIGHT_LERP_SPEED = 450.0f;
  static constexpr float MIN_EULAR_X = 18.0f;
  static constexpr float MAX_EULAR_X = 65.0f;
  static constexpr float UNLOCK_CHANGE_TIME = 1.0f;
  static constexpr float NEAR_CULL_DISTANCE = 400.0f;
  static constexpr float NEAR_TREE_CULL_DISTANCE = 500.0f;
  static constexpr float HEIGHT_CULL_DISTANCE = 300.0f;
  static constexpr float LOW_QUALITY_CULL_DISTANCE = 200.0f;
  static constexpr float EULAR_OFFSET = 30.0f;
  static constexpr float LOW_BAND = 100.0f;
  static constexpr float HIGH_BAND = 500.0f;
  static constexpr float REST_FIELD_OF_VIEW = 60.0f;
  static constexpr float ZOOM_FIELD_OF_VIEW = 65.0f;
  static constexpr uint32_t BALL_LAYER_MASK = 4096;

  engine::Vec3 lastPos{0.0f};
  engine::Transform* ballTrans = nullptr;
  engine::Ref<Ball> ball;
  CameraState state = CameraState::None;
  engine::Ref<engine::Camera> mainCam;
  engine::AnimationCurve CameraCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  float MIN_LERP_FACTOR = 0.04f;
  engine::Vec3 cameraStartEular{4.0f, 0.0f, 0.0f};
  engine::Vec3 TargetOffset{0.0f, 1.0f, -8.7f};
  engine::Ref<engine::Rigidbody> ballRigid;
  float curveNormalizedValue = 0.0f;
  engine::Ref<engine::GameObject> TargetRota;
  engine::Ref<engine::GameObject> TargetPoint;
  std::array<engine::Ref<engine::Camera>, 3> CameraLists;
  engine::AnimationCurve featureCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::Vec3 cameraStartPoint{0.0f, 24.0f, -10.4f};
  engine::Vec3 MidPos{8.0f, 23.0f, 1.0f};
  engine::Vec3 UnlockEndPos{0.0f, 21.8f, 3.56f};
  engine::Vec3 cameraEndEular{30.0f, -180.0f, 0.0f};
  Timer bezierTimer;
  Void_Float_Delegate OnCameraRotate;
  bool isNormalCamera = true;
  engine::Vec3 PlayerMidPos{10.0f, 23.0f, -4.38f};
  engine::Vec3 PlayerEndPos{1.37f, 22.91f, 4.26f};
  engine::Vec3 PlayercameraEndEular{13.0f, -158.41f, 0.0f};
  Timer playerbezierTimer;
  engine::Vec3 DialcameraEndEular{22.6f, 0.0f, 0.0f};
  Timer DialbezierTimer;
  float DialTime = 0.5f;
  engine::Vec3 MissionMidPos{10.0f, 23.0f, 0.0f};
  engine::Vec3 MissionEndPos{-0.55f, 23.3f, 3.8f};
  engine::Vec3 MissioncameraEndEular{20.3f, -180.0f, 0.0f};
  Timer MissionbezierTimer;
  engine::TweenHandle shakeTween;
  Timer CameraViewTimer;
  float CameraDuration = 2.14f;
  float viewValue = REST_FIELD_OF_VIEW;
  engine::AnimationCurve CameraViewCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  uint32_t camLayer0 = 0, camLayer1 = 0, camLayer2 = 0;

  // One follow step (the ball calls it at the start of each physics step).
  void CameraFixedUpdate() override;
  void ResetCamera() override;
  void ChangeCameraViewToFollow() override;
  void ChangeStateToFollow();
  bool IsNormalCamera() const override { return isNormalCamera; }
  float TargetRotaPitch() const override;
  void ShowShakeTween() override;
  void StartCameraTime() override;
  void ResetFieldOfView();
  void SetBallFeature();
  void SetBallNormal();
  void SetPlayerFeature();
  void SetPlayerNormal();
  void SetMissionFeature();
  void SetMissionNormal();
  void SetDialFeature();
  void SetDialNormal();
  void ShowOnlyBall();
  void ShowNoBall();

  // The camera-angle ratio clamp01(cos(pitch + 30°)) × 1.5 of the root's present pitch.
  float EularRatio() const;
  // The per-layer culling distances for a quality and a total upgrade level.
  static std::array<float, 32> CullDistances(bool willShowFx, int allLevel);
  // The minimum follow factor for the highest unlocked ball.
  static float MinLerpFactorFor(int maxBallId);
  // The follow band of a follow point's height.
  static CameraState StateForHeight(float y);
  // The next follow target and pitch (also sets TargetPoint and TargetRota).
  TransInfo ComputeTarget();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void TakeBall();
  void Wire();
  void FeatureStep(float t, float length, engine::Vec3 mid, engine::Vec3 end, engine::Vec3 endEular, bool ballView);
  void OpenView(Timer& timer, float length);
  void CloseView(Timer& timer, float length);
  void ViewClosed(Timer& timer);
  int rotateHandler_ = -1;  // the ball's turn on OnCameraRotate (-1: none)
  engine::Provision<FollowCamera> provision_;
  engine::Provision<CameraController> self_;
};
