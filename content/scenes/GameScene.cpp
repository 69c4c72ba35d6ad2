// The game scene (build index 1): the course with the start hill, the kicker, the ball on its
// tee and the swing arrow, the camera rig, the game controller, the sound and the interface.
#include "content/ContentRegistry.h"
#include "content/arrows/ArrowContent.h"
#include "content/balls/BallContent.h"
#include "content/camera/CameraRig.h"
#include "content/characters/Kicker.h"
#include "content/course/Course.h"
#include "content/effects/EffectsRig.h"
#include "content/interface/GameInterface.h"
#include "content/interface/TitleScreen.h"
#include "content/scenes/KickAssembly.h"
#include "content/scenes/SceneParts.h"
#include "content/sound/SoundRig.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIProgressBar.h"
#include "game/ball/Ball.h"
#include "game/ball/SwingController.h"
#include "game/character/PlayerAnimator.h"
#include "game/flow/GameController.h"
#include "game/flow/UI_Loading.h"
#include "game/presentation/QualityManager.h"
#include "game/presentation/SoundManager.h"
#include "game/progression/MissionManager.h"

namespace {

using engine::GameObject;

void BuildGameScene(engine::Scene& scene) {
  // The quality first: the course, the camera, the kicker, the ball and the interface read it when
  // they wake.
  GameObject::Create("QualityManager", scene)->AddComponent<QualityManager>();
  // Then the controller, so the parts built after it find it.
  auto* controllerObject = GameObject::Create("GameController", scene);
  controllerObject->AddComponent<MissionManager>();
  auto* controller = controllerObject->AddComponent<GameController>();
  auto* kick = controllerObject->AddComponent<KickAssembly>();
  content::BuildSound(scene);

  content::BuildCameraRig(scene);
  content::BuildEffects(scene);
  if (GameObject* ballCamera = GameObject::Find("Ball Camera"))
    controller->ballCam.Reset(ballCamera->GetComponent<engine::Camera>());

  content::BuildLighting();
  auto* world = GameObject::Create("World", scene);
  content::BuildCourse(world);

  // The kicker, a little behind and to the left of the tee at (0, 20.4, 0), placed so its toes
  // meet the ball at the strike.
  GameObject* kicker = content::BuildKicker(world);
  content::PlaceKickerBehindBall(kicker, {0.0f, 20.4f, 0.0f}, content::BallTuning::flightRadius);
  kick->kicker.Reset(kicker->GetComponent<PlayerAnimator>());

  GameObject* ball = content::BuildBall(world);
  kick->ball.Reset(ball->GetComponent<Ball>());
  GameObject* swing = content::BuildSwing(world);
  kick->swing.Reset(swing->GetComponent<SwingController>());
  controller->SwingTra = &swing->transform();
  content::BuildHintArrows(world);

  // The interface: the loading screen first, so the screen manager finds and shows it. It is the
  // start scene's title screen, so the bar runs on where the start scene left it.
  auto* ui = content::BuildInterfaceRoot();
  auto* loadingObject = GameObject::Create("UI_Loading", ui);
  loadingObject->SetLayer(9);
  auto* loading = loadingObject->AddComponent<UI_Loading>();
  loading->slider.Reset(content::BuildTitleScreen(loadingObject, false));
  loading->enable();
  content::BuildGameInterface(ui);
}

}  // namespace

LONGSHOT_CONTENT(GameScene) {
  engine::SceneManager::Register("Game", 1, BuildGameScene);
}
