/*
 * Prepares the game's data and brings in scene 1 behind a timed progress figure. Awake readies the
 * data before Start picks the two pause points and launches the LoadScene coroutine. The coroutine
 * and Update share progress and async: the coroutine raises the figure to RandomMid and starts the
 * load, then Update raises it further and decides when the scene may activate.
 */
#include "game/flow/GameInitiate.h"

#include "engine/core/Log.h"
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
    // At 60 a second, a pause point of 54 is reached in about 0.9 seconds.
    progress += engine::Time::DeltaTime() * 60.0f;
  }
  async = engine::Runtime::Current().Scenes().LoadSceneAsync(1);
  if (async) async->allowSceneActivation = false;  // Update lets it in
  co_await engine::WaitUntil([this] { return !async || async->IsDone(); });
}

void GameInitiate::Update() {
  // The host's splash covers the screen: the bar waits until it is gone.
  if (Platform::IsHaveshowFakeLoadingover) {
    // Starts exactly where the coroutine's loop stops, so the two do not both advance the figure.
    if (progress >= static_cast<float>(RandomMid) && progress < static_cast<float>(RandomTop))
      progress += engine::Time::DeltaTime() * 20.0f;
    if (engine::ui::UIProgressBar* bar = slider.Get()) bar->SetValue(progress / 100.0f);
    UI_Loading::curprogress = progress;
  }
  // The loaded game scene comes in once the figure has reached its second pause point.
  if (async && !async->allowSceneActivation) {
    heldFor_ += engine::Time::UnscaledDeltaTime();
    if (progress >= static_cast<float>(RandomTop)) {
      async->allowSceneActivation = true;
    } else if (heldFor_ >= MAX_HOLD_TIME) {
      engine::Log::Warn("the host's launch splash is still up; the game starts without waiting for it");
      async->allowSceneActivation = true;
    }
  }
}
