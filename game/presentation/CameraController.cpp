/*
 * Moves the game camera in two ways: following the ball in flight, and swinging from the start
 * pose to a feature view and back. Awake ties each timer to a handler that writes the pose or the
 * field of view, and Update advances those timers. CameraFixedUpdate does the following, but only
 * while state is not None: ChangeStateToFollow switches it on and ResetCamera switches it off.
 * Both ways write the same transform. The culling masks of the three listed cameras are switched
 * separately to show the ball alone or to hide it.
 */
#include "game/presentation/CameraController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldBend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/Ball.h"
#include "game/character/DeviceQuality.h"
#include "game/character/PlayerAnimator.h"
#include "game/course/BestFlagObj.h"
#include "game/flow/GameController.h"
#include "game/flow/RecordFlag.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/shared/Tools.h"

namespace {

// Blends each angle as a plain number, without taking the short way round: halfway from 350 to 10
// is 180, not 0.
engine::Vec3 LerpEuler(engine::Vec3 a, engine::Vec3 b, float t) {
  return {engine::math::Lerp(a.x, b.x, t), engine::math::Lerp(a.y, b.y, t), engine::math::Lerp(a.z, b.z, t)};
}

}  // namespace

// Without effects all four layers get the low-quality distance. With effects, level 60 still uses
// the separate near and tree distances, while level 61 uses the height distance for both. The
// layers not set here stay at 0.
std::array<float, 32> CameraController::CullDistances(bool willShowFx, int allLevel) {
  std::array<float, 32> distances{};
  float nearLayers = LOW_QUALITY_CULL_DISTANCE;
  float treeLayer = LOW_QUALITY_CULL_DISTANCE;
  if (willShowFx) {
    const bool far = allLevel <= 60;
    nearLayers = far ? NEAR_CULL_DISTANCE : HEIGHT_CULL_DISTANCE;
    treeLayer = far ? NEAR_TREE_CULL_DISTANCE : HEIGHT_CULL_DISTANCE;
  }
  distances[14] = distances[18] = distances[22] = nearLayers;
  distances[23] = treeLayer;
  return distances;
}

// Grows with the highest unlocked ball: ball 1 gives 0.06, ball 16 gives 0.08 (15/30 is half way),
// and ball 31 or later gives 0.1. The clamp keeps ids below 1 at 0.06.
float CameraController::MinLerpFactorFor(int maxBallId) {
  const float f = engine::math::Lerp(0.06f, 0.1f, engine::math::Clamp01(static_cast<float>(maxBallId - 1) / 30.0f));
  return std::min(f, 0.1f);
}

// Each limit belongs to the band above it: a height of exactly LOW_BAND is Normal, and exactly
// HIGH_BAND is High.
CameraController::CameraState CameraController::StateForHeight(float y) {
  if (y < LOW_BAND) return CameraState::Low;
  if (y < HIGH_BAND) return CameraState::Normal;
  return CameraState::High;
}

// Looks the ball up only when none is held, but rereads its body and follow point on each call.
// When no ball is found, both keep their previous values.
void CameraController::TakeBall() {
  if (!ball) ball.Reset(engine::Service<Ball>());
  if (Ball* b = ball.Get()) {
    ballRigid = b->ballRigid;
    ballTrans = b->CamFollowPoint();
  }
}

void CameraController::Awake() {
  provision_.Provide(this);
  self_.Provide(this);
  TakeBall();
  if (engine::Transform* parent = transform().Find("Camera_Parent")) {
    if (engine::Transform* main = parent->Find("Main Camera_-1"))
      mainCam.Reset(main->gameObject().GetComponent<engine::Camera>());
    // Built once and left paused, with auto-kill off so that ShowShakeTween can replay it. It
    // shakes the child, not this transform, so the shake does not mix with the follow and view
    // poses written here.
    shakeTween = engine::Tween::ShakePosition(*parent, 1.0f, 0.4f, 40, 90.0f, true)
                     .SetSnapping(false)
                     .SetAutoKill(false)
                     .Pause();
  }
  CameraViewTimer.OnTimeChange.Add([this](float t) {
    viewValue =
        engine::math::Lerp(REST_FIELD_OF_VIEW, ZOOM_FIELD_OF_VIEW, CameraViewCurve.Evaluate(t / CameraDuration));
    for (auto& ref : CameraLists)
      if (engine::Camera* cam = ref.Get()) cam->fieldOfView = viewValue;
  });
  if (engine::Camera* cam = mainCam.Get()) {
    // Worked out once, here: a later change of level or quality does not alter this camera's
    // distances through this code.
    cam->layerCullDistances = CullDistances(DeviceQuality::EffectsOn(), PlayerPrefsManager::All_Level());
    engine::Log::Debug("Camera culls near scenery at " + std::to_string(static_cast<int>(cam->layerCullDistances[14])) +
                       " m");
  }

  // The three position views share FeatureStep, and the ball view alone passes true, which also
  // raises OnCameraRotate. Each divisor must equal the length its Set methods start the timer
  // with, or the swing would stop short of its end pose or run past it.
  bezierTimer.OnTimeChange.Add(
      [this](float t) { FeatureStep(t, UNLOCK_CHANGE_TIME, MidPos, UnlockEndPos, cameraEndEular, true); });
  bezierTimer.OnTimeUp.Add([this] { ViewClosed(bezierTimer); });
  playerbezierTimer.OnTimeChange.Add(
      [this](float t) { FeatureStep(t, UNLOCK_CHANGE_TIME, PlayerMidPos, PlayerEndPos, PlayercameraEndEular, false); });
  playerbezierTimer.OnTimeUp.Add([this] { ViewClosed(playerbezierTimer); });
  MissionbezierTimer.OnTimeChange.Add([this](float t) {
    FeatureStep(t, UNLOCK_CHANGE_TIME, MissionMidPos, MissionEndPos, MissioncameraEndEular, false);
  });
  MissionbezierTimer.OnTimeUp.Add([this] { ViewClosed(MissionbezierTimer); });
  // The dial view only turns the camera; its position is left alone.
  DialbezierTimer.OnTimeChange.Add([this](float t) {
    const float f = featureCurve.Evaluate(t / DialTime);
    transform().SetLocalEulerAngles(LerpEuler(cameraStartEular, DialcameraEndEular, f));
  });
  DialbezierTimer.OnTimeUp.Add([this] { ViewClosed(DialbezierTimer); });

  // ChangeCameraViewToFollow and ResetCamera use this same string to schedule and cancel the call,
  // so change it in all three places together.
  RegisterMessage("ChangeStateToFollow", [this] { ChangeStateToFollow(); });
  Wire();
}

void CameraController::Wire() {
  // The ball turns to face the camera and relights as the ball view swings round it.
  if (Ball* b = engine::Service<Ball>()) {
    // Awake and Start both come through here; without the removal the ball would be turned twice
    // for each event.
    if (rotateHandler_ >= 0) OnCameraRotate.Remove(rotateHandler_);
    engine::Ref<Ball> weakBall(b);
    rotateHandler_ = OnCameraRotate.Add([weakBall](float f) {
      if (Ball* target = weakBall.Get()) target->BallRotateLerp(f);
    });
  }
}

// Repeats the lookup for a ball that was not yet available during Awake.
void CameraController::Start() {
  TakeBall();
  Wire();
}

// With auto-kill off the tween does not end by itself, so it is killed here.
void CameraController::OnDestroy() {
  shakeTween.Kill();
}

float CameraController::TargetRotaPitch() const {
  const engine::GameObject* pivot = TargetRota.Get();
  return pivot ? pivot->transform().LocalEulerAngles().x : 0.0f;
}

// The cosine is clamped before scaling, so the result runs from 0 to 1.5. A pitch plus offset of
// 60 degrees gives 0.5 * 1.5 = 0.75; at 90 degrees it reaches 0, and stays there up to 270.
float CameraController::EularRatio() const {
  const float pitch = transform().LocalEulerAngles().x + EULAR_OFFSET;
  return engine::math::Clamp01(std::cos(glm::radians(pitch))) * 1.5f;
}

void CameraController::Update() {
  const float dt = engine::Time::DeltaTime();
  bezierTimer.TimerUpdate(dt);
  playerbezierTimer.TimerUpdate(dt);
  MissionbezierTimer.TimerUpdate(dt);
  DialbezierTimer.TimerUpdate(dt);
  // Read after the view timers, whose handlers may just have changed the pitch.
  const float ratio = EularRatio();
  // The world bends with the same ratio and distance the record flag sinks by.
  engine::WorldBend::Set(ratio, BestFlagObj::CURVE_DISTANCE);
  if (RecordFlag* flag = engine::Service<RecordFlag>()) flag->UpdatePos(ratio);
  CameraViewTimer.TimerUpdate(dt);
}

// The camera's own height picks the pitch through CameraCurve. The pivot is turned to that pitch
// before the point's world position is read, so a point placed under the pivot yields the offset
// for the new angle.
CameraController::TransInfo CameraController::ComputeTarget() {
  TransInfo info;
  const float rootY = transform().Position().y;
  curveNormalizedValue = CameraCurve.Evaluate(engine::math::InverseLerp(MIN_HEIGHT_LERP, MAX_HEIGHT_LERP, rootY));
  info.eular_X = engine::math::Lerp(MIN_EULAR_X, MAX_EULAR_X, curveNormalizedValue);
  engine::Vec3 offset(0.0f);
  if (engine::GameObject* point = TargetPoint.Get()) {
    point->transform().SetLocalPosition(TargetOffset);
    if (engine::GameObject* pivot = TargetRota.Get()) pivot->transform().SetEulerAngles({info.eular_X, 0.0f, 0.0f});
    offset = point->transform().Position();
  }
  const engine::Vec3 follow = ballTrans ? ballTrans->Position() : engine::Vec3(0.0f);
  const engine::Vec3 velocity = ballRigid ? ballRigid->Velocity() : engine::Vec3(0.0f);
  // Aims one physics step ahead of the ball: at 50 units a second with a 0.02 s step, the lead is
  // 1 unit.
  info.pos = follow + offset + velocity * engine::Time::FixedDeltaTime();
  return info;
}

void CameraController::CameraFixedUpdate() {
  if (state == CameraState::None) return;
  if (!ball) ballTrans = nullptr;  // the follow point went with its ball
  if (!ballTrans) TakeBall();
  const float rootY = transform().Position().y;
  // The band follows the ball's height, while the pitch and the easing speed follow the camera's.
  // Without a follow point the last band stays.
  if (ballTrans) state = StateForHeight(ballTrans->Position().y);
  const TransInfo target = ComputeTarget();
  // An exact comparison: a step whose target has not moved leaves the pose as it is.
  if (target.pos == lastPos) return;
  const float factor = engine::math::Lerp(
      MIN_LERP_FACTOR, MAX_LERP_FACTOR,
      CameraCurve.Evaluate(engine::math::InverseLerp(MIN_HEIGHT_LERP_SPEED, MAX_HEIGHT_LERP_SPEED, rootY)));
  const engine::Vec3 current = transform().Position();
  // Covers a fixed share of the remaining gap each step: with a factor of 0.1, a gap of 10 shrinks
  // to 9, then to 8.1.
  transform().SetPosition(current + (target.pos - current) * factor);
  transform().SetEulerAngles(LerpEuler(transform().EulerAngles(), {target.eular_X, 0.0f, 0.0f}, factor));
  lastPos = target.pos;
}

// Puts back the start pose and stops following. Clearing lastPos keeps the last kick's target from
// suppressing the first step of the next one.
void CameraController::ResetCamera() {
  // A start of following still waiting for the kicker belongs to the kick being reset.
  CancelInvoke("ChangeStateToFollow");
  transform().SetLocalPosition(cameraStartPoint);
  transform().SetLocalEulerAngles(cameraStartEular);
  lastPos = engine::Vec3(0.0f);
  state = CameraState::None;
}

// Delays following by the kicker's wait time; with no kicker, or no wait, it starts at once.
void CameraController::ChangeCameraViewToFollow() {
  float wait = 0.0f;
  if (PlayerAnimator* kicker = engine::Service<PlayerAnimator>()) wait = kicker->kickWaitTime;
  if (wait > 0.0f) {
    Invoke("ChangeStateToFollow", wait);
    return;
  }
  ChangeStateToFollow();
}

// Low is only a starting value that lets CameraFixedUpdate run; its next step with a follow point
// picks the real band. The slowest follow factor is refreshed here too, counting ball 1 as the
// highest when there is no GameController.
void CameraController::ChangeStateToFollow() {
  ResetFieldOfView();
  state = CameraState::Low;
  const int maxBall = GameController::HasInstance() ? GameController::Instance()->CurUnlockMaxBallId() : 1;
  MIN_LERP_FACTOR = MinLerpFactorFor(maxBall);
}

// Awake creates the tween only when it finds Camera_Parent, hence the check.
void CameraController::ShowShakeTween() {
  if (shakeTween.IsActive()) shakeTween.Restart(true);
}

void CameraController::StartCameraTime() {
  CameraViewTimer.SetTimerStart(CameraDuration, true);
}

void CameraController::ResetFieldOfView() {
  // Stopped first, since this timer's handler writes the same field of view and would fight the
  // tweens started below.
  CameraViewTimer.stopTimer();
  for (auto& ref : CameraLists) {
    engine::Camera* cam = ref.Get();
    if (!cam) continue;
    engine::Ref<engine::Camera> weak(cam);
    engine::Tween::To<float>([weak] { return weak ? weak->fieldOfView : REST_FIELD_OF_VIEW; },
                             [weak](float v) {
                               if (engine::Camera* c = weak.Get()) c->fieldOfView = v;
                             },
                             REST_FIELD_OF_VIEW, 1.0f)
        .SetLink(cam);
  }
}

// At f = 0 the camera is in its start pose and at f = 1 its angles are the view's end angles, so a
// timer running backwards retraces the same path.
void CameraController::FeatureStep(float t, float length, engine::Vec3 mid, engine::Vec3 end, engine::Vec3 endEular,
                                   bool ballView) {
  const float f = featureCurve.Evaluate(t / length);
  transform().SetLocalPosition(Tools::GetBezierPoint(cameraStartPoint, mid, end, f));
  transform().SetLocalEulerAngles(LerpEuler(cameraStartEular, endEular, f));
  if (ballView && !OnCameraRotate.Empty()) OnCameraRotate.Invoke(f);
}

// The flag gives the direction: true runs towards the view, false in CloseView runs back.
// isNormalCamera drops as soon as opening starts, but returns only once closing has finished,
// through ViewClosed.
void CameraController::OpenView(Timer& timer, float length) {
  isNormalCamera = false;
  timer.SetTimerStartWithCountinueTime(length, true);
}

void CameraController::CloseView(Timer& timer, float length) {
  timer.SetTimerStartWithCountinueTime(length, false);
}

// The handler is bound to the timer's end whichever way it ran, so the direction is checked: the
// end of an opening must not mark the camera as normal.
void CameraController::ViewClosed(Timer& timer) {
  if (!timer.IsTimeIncrease()) isNormalCamera = true;
}

void CameraController::SetBallFeature() {
  OpenView(bezierTimer, UNLOCK_CHANGE_TIME);
}
void CameraController::SetBallNormal() {
  CloseView(bezierTimer, UNLOCK_CHANGE_TIME);
}
void CameraController::SetPlayerFeature() {
  OpenView(playerbezierTimer, UNLOCK_CHANGE_TIME);
}
void CameraController::SetPlayerNormal() {
  CloseView(playerbezierTimer, UNLOCK_CHANGE_TIME);
}
void CameraController::SetMissionFeature() {
  OpenView(MissionbezierTimer, UNLOCK_CHANGE_TIME);
}
void CameraController::SetMissionNormal() {
  CloseView(MissionbezierTimer, UNLOCK_CHANGE_TIME);
}
// Uses DialTime because the dial handler in Awake divides by it.
void CameraController::SetDialFeature() {
  OpenView(DialbezierTimer, DialTime);
}
void CameraController::SetDialNormal() {
  CloseView(DialbezierTimer, DialTime);
}

// Leaves the ball's layers as the only ones drawn by the three cameras. CameraLists must hold at
// least three entries, though an entry may be empty.
void CameraController::ShowOnlyBall() {
  engine::Camera* c0 = CameraLists[0].Get();
  engine::Camera* c1 = CameraLists[1].Get();
  engine::Camera* c2 = CameraLists[2].Get();
  // A zero camLayer0 means nothing has been saved yet. The masks must be stored before the first
  // change, because ShowNoBall rebuilds its masks from them.
  if (camLayer0 == 0) {
    camLayer0 = c0 ? c0->cullingMask : 0;
    camLayer1 = c1 ? c1->cullingMask : 0;
    camLayer2 = c2 ? c2->cullingMask : 0;
  }
  // The first camera's mask stands for all three: if it already shows only the ball, nothing is
  // written.
  if (c0 && c0->cullingMask == BALL_LAYER_MASK) return;
  for (engine::Camera* c : {c0, c1, c2})
    if (c) c->cullingMask = BALL_LAYER_MASK;
}

void CameraController::ShowNoBall() {
  engine::Camera* c0 = CameraLists[0].Get();
  engine::Camera* c1 = CameraLists[1].Get();
  engine::Camera* c2 = CameraLists[2].Get();
  if (camLayer0 == 0) {
    camLayer0 = c0 ? c0->cullingMask : 0;
    camLayer1 = c1 ? c1->cullingMask : 0;
    camLayer2 = c2 ? c2->cullingMask : 0;
  }
  // If the first camera has no ball bit, the ball is already hidden. After ShowOnlyBall the bit is
  // set, so the code goes on and brings the other layers back.
  if (!c0 || (c0->cullingMask & BALL_LAYER_MASK) == 0) return;
  // Starts from the saved mask, not the current one, which may hold the ball alone. For example, a
  // saved binary 1110 with a ball mask of 0100 gives 1010.
  c0->cullingMask = camLayer0 & ~BALL_LAYER_MASK;
  if (c1) c1->cullingMask = camLayer1 & ~BALL_LAYER_MASK;
  if (c2) c2->cullingMask = camLayer2 & ~BALL_LAYER_MASK;
}
