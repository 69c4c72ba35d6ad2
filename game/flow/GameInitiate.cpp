#include "game/flow/GameInitiate.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIProgressBar.h"
#include "game/flow/UI_Loading.h"
#include "game/host/Platform.h"
#include "game/progression/DataManager.h"

void GameInitiate::Awake() {
  DataManager::InitData();
}

void GameInitiate::Start() {
  Platform::ClearNotification();
  progress = 0.0f;
  RandomMid = engine::Random::Range(50, 60);
  RandomTop = engine::Random::Range(80, 90);
  StartCoroutine(LoadScene());
}

engine::Coroutine GameInitiate::LoadScene() {
  progress = 0.0f;
  while (progress < static_cast<float>(RandomMid)) {
    co_await engine::WaitForNextFrame();
    progress += engine::Time::DeltaTime() * 60.0f;
  }
  async = engine::Runtime::Current().Scenes().LoadSceneAsync(1);
  co_await engine::WaitUntil([this] { return !async || async->IsDone(); });
}

void GameInitiate::Update() {
  // The host's splash covers the screen: the bar waits until it is gone.
  if (!Platform::IsHaveshowFakeLoadingover) return;
  if (progress >= static_cast<float>(RandomMid) && progress < static_cast<float>(RandomTop))
    progress += engine::Time::DeltaTime() * 20.0f;
  if (engine::ui::UIProgressBar* bar = slider.Get()) bar->SetValue(progress / 100.0f);
  UI_Loading::curprogress = progress;
}
