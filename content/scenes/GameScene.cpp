// The game scene (build index 1): the kicker on the start hill, the ball on its tee, the road
// below, the game controller and the interface.
#include "content/ContentRegistry.h"
#include "content/arrows/ArrowContent.h"
#include "content/balls/BallContent.h"
#include "content/characters/Kicker.h"
#include "content/scenes/SceneParts.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "ball/Ball.h"
#include "ball/PlayerAnimator.h"
#include "engine/ui/UIProgressBar.h"
#include "game/GameController.h"
#include "game/UI_Loading.h"
#include "progression/MissionManager.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

GameObject* Block(const std::string& name, GameObject* parent, Vec3 center, Vec3 size, Color color) {
  auto* object = GameObject::Create(name, parent);
  object->transform().SetLocalPosition(center);
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(engine::MeshBuilder::Box(size, color));
  renderer->SetSharedMaterial(engine::Material::Create("Lit/VertexColor"));
  object->AddComponent<engine::BoxCollider>()->SetSize(size);
  return object;
}

// The start hill and a plain road, until the course is laid by the road builder.
void BuildGround(GameObject* world) {
  Block("StartHill", world, {0.0f, 10.1f, -6.0f}, {30.0f, 20.2f, 24.0f}, Color::Hex(0x79CF57));
  Block("Road", world, {0.0f, -0.5f, 1500.0f}, {40.0f, 1.0f, 3000.0f}, Color::Hex(0x55606E));
  Block("Grass_L", world, {-290.0f, -0.55f, 1500.0f}, {540.0f, 1.0f, 3000.0f}, Color::Hex(0x79CF57));
  Block("Grass_R", world, {290.0f, -0.55f, 1500.0f}, {540.0f, 1.0f, 3000.0f}, Color::Hex(0x79CF57));
  for (int i = 0; i < 60; ++i)
    Block("LaneLine", world, {0.0f, 0.02f, 10.0f + i * 25.0f}, {0.4f, 0.05f, 8.0f}, Color::Hex(0xF4F4F4))
        ->GetComponent<engine::BoxCollider>()
        ->SetEnabled(false);
}

void BuildGameScene(engine::Scene& scene) {
  auto* cameraObject = GameObject::Create("Main Camera", scene);
  cameraObject->SetTag("MainCamera");
  cameraObject->transform().SetPosition({-2.0f, 24.5f, -8.5f});
  cameraObject->transform().LookAt({0.0f, 18.0f, 14.0f});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->fieldOfView = 60.0f;
  camera->farClipPlane = 2500.0f;

  content::BuildLighting();
  auto* world = GameObject::Create("World", scene);
  BuildGround(world);

  // The kicker, a little behind and to the left of the tee at (0, 20.4, 0), placed so its toes
  // meet the ball at the strike.
  GameObject* kicker = content::BuildKicker(world);
  content::PlaceKickerBehindBall(kicker, {0.0f, 20.4f, 0.0f}, content::BallTuning::flightRadius);

  // The controller first: the ball and the swing find it when they wake.
  auto* controllerObject = GameObject::Create("GameController", scene);
  controllerObject->AddComponent<MissionManager>();
  auto* controller = controllerObject->AddComponent<GameController>();
  controller->playerAnimator.Reset(kicker->GetComponent<PlayerAnimator>());

  GameObject* ball = content::BuildBall(world);
  controller->ball.Reset(ball->GetComponent<Ball>());
  GameObject* swing = content::BuildSwing(world);
  controller->SwingTra = &swing->transform();
  content::BuildHintArrows(world);

  auto* ui = content::BuildInterfaceRoot();
  auto* loadingObject = GameObject::Create("UI_Loading", ui);
  loadingObject->SetLayer(9);
  auto* loading = loadingObject->AddComponent<UI_Loading>();
  loading->slider.Reset(content::BuildLoadingBar(loadingObject, "slider", 640.0f));
  loading->enable();
}

}  // namespace

LONGSHOT_CONTENT(GameScene) { engine::SceneManager::Register("Game", 1, BuildGameScene); }
