// The camera rig: three cameras under a shaken parent under the following root, and the follow
// pivot at the world origin.
#include "content/camera/CameraRig.h"

#include "engine/anim/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "game/flow/GameController.h"
#include "game/presentation/CameraController.h"

namespace content {

namespace {

// The cameras look a little above the rig's pitch: a following rig trails the ball, which
// climbs ahead of it, and this keeps the climbing ball clear of the top of the screen.
constexpr float kLookUp = -3.0f;

constexpr uint32_t Bit(int layer) {
  return 1u << layer;
}

engine::Camera* AddCamera(engine::GameObject* parent, const char* name, uint32_t mask, float depth,
                          engine::CameraClearFlags clear) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  object->transform().SetLocalEulerAngles({kLookUp, 0.0f, 0.0f});
  auto* camera = object->AddComponent<engine::Camera>();
  camera->fieldOfView = 60.0f;
  camera->nearClipPlane = 0.3f;
  // The fog has swallowed everything by 1100 m: nothing further is drawn.
  camera->farClipPlane = 1200.0f;
  camera->cullingMask = mask;
  camera->depth = depth;
  camera->clearFlags = clear;
  return camera;
}

}  // namespace

engine::GameObject* BuildCameraRig(engine::Scene& scene) {
  engine::BuildScope scope;
  engine::GameObject* pivot = engine::GameObject::Create("TargetRota", scene);
  engine::GameObject* point = engine::GameObject::Create("TargetPoint", pivot);

  engine::GameObject* root = engine::GameObject::Create("Camera", scene);
  root->transform().SetLocalPosition({0.0f, 24.0f, -10.4f});
  root->transform().SetLocalEulerAngles({4.0f, 0.0f, 0.0f});
  engine::GameObject* shaken = engine::GameObject::Create("Camera_Parent", root);

  // The world without the interface, the ball and the kicker; those follow on the same depth
  // buffer, so scenery still hides them (the ball's outline shows it through).
  const uint32_t special = Bit(CameraLayers::Interface) | Bit(CameraLayers::Ball) | Bit(CameraLayers::PassBall) |
                           Bit(CameraLayers::Character) | Bit(CameraLayers::Effects);
  engine::Camera* world = AddCamera(shaken, "Main Camera_-1", ~special, 0.0f, engine::CameraClearFlags::Skybox);
  world->gameObject().SetTag("MainCamera");
  engine::Camera* ballCam = AddCamera(shaken, "Ball Camera", Bit(CameraLayers::Ball) | Bit(CameraLayers::PassBall),
                                      1.0f, engine::CameraClearFlags::Nothing);
  engine::Camera* playerCam =
      AddCamera(shaken, "Player Camera", Bit(CameraLayers::Character), 2.0f, engine::CameraClearFlags::Nothing);

  auto* controller = root->AddComponent<CameraController>();
  controller->CameraLists = {world, ballCam, playerCam};
  controller->TargetRota.Reset(pivot);
  controller->TargetPoint.Reset(point);
  // Smooth 0 → 1 ramps: the rise with height, the feature swing and the zoom.
  controller->CameraCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  controller->featureCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  controller->CameraViewCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  if (GameController::HasInstance()) GameController::Instance()->ballCam.Reset(ballCam);
  return root;
}

}  // namespace content
