// The start scene (build index 0): the title screen with its progress bar, the start-up that
// paces it, and the host bridge, there from the first frame so the host's splash is polled.
#include "content/ContentRegistry.h"
#include "content/interface/TitleScreen.h"
#include "content/scenes/SceneParts.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIProgressBar.h"
#include "game/flow/GameInitiate.h"
#include "game/host/Platform.h"

namespace {

void BuildStartScene(engine::Scene& scene) {
  // The bridge lives on across scenes; a second start scene's one gives way to the first.
  engine::GameObject::Create("Platform", scene)->AddComponent<Platform>();

  auto* cameraObject = engine::GameObject::Create("Main Camera", scene);
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::Skybox;
  content::BuildLighting();

  auto* ui = content::BuildInterfaceRoot();
  engine::ui::UIProgressBar* bar = content::BuildTitleScreen(ui, true);

  auto* start = engine::GameObject::Create("GameInitiate", scene);
  start->AddComponent<GameInitiate>()->slider.Reset(bar);
}

}  // namespace

LONGSHOT_CONTENT(StartScene) {
  engine::SceneManager::Register("Start", 0, BuildStartScene);
}
