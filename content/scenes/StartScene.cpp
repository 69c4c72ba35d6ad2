// The start scene (build index 0): the start-up and its progress bar over the sky.
#include "content/ContentRegistry.h"
#include "content/interface/LoadingBar.h"
#include "content/scenes/SceneParts.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "game/flow/GameInitiate.h"

namespace {

void BuildStartScene(engine::Scene& scene) {
  auto* cameraObject = engine::GameObject::Create("Main Camera", scene);
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::Skybox;
  content::BuildLighting();

  auto* ui = content::BuildInterfaceRoot();
  auto* title = engine::GameObject::Create("Title", ui);
  title->SetLayer(9);
  title->transform().SetLocalPosition({0.0f, 150.0f, 0.0f});
  auto* label = title->AddComponent<engine::ui::UILabel>();
  label->SetText("LONGSHOT");
  label->SetFontSize(64);
  label->SetSize(440, 90);
  label->effect = engine::ui::UILabel::Effect::Outline;
  label->depth = 5;
  auto* bar = content::BuildLoadingBar(ui, "slider", 640.0f);

  auto* start = engine::GameObject::Create("GameInitiate", scene);
  start->AddComponent<GameInitiate>()->slider.Reset(bar);
}

}  // namespace

LONGSHOT_CONTENT(StartScene) {
  engine::SceneManager::Register("Start", 0, BuildStartScene);
}
