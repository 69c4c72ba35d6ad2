#include "game/flow/UI_Loading.h"

#include <algorithm>

#include "engine/core/EventStream.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIProgressBar.h"
#include "game/flow/GameSound.h"
#include "game/host/Platform.h"
#include "game/progression/PlayerPrefsManager.h"

void UI_Loading::enable() {
  // The scene and the screen manager both ask for it: the event marks the change alone.
  if (!IsShowing) engine::EventStream::Emit("screen", {{"name", "UI_Loading"}, {"shown", true}});
  IsShowing = true;
  gameObject().SetActive(true);
  if (engine::ui::UIProgressBar* bar = slider.Get()) bar->SetValue(curprogress / 100.0f);
}

void UI_Loading::disable() {
  // Hides once: the music and the banner start with the game, not with every call.
  if (!IsShowing) return;
  engine::EventStream::Emit("screen", {{"name", "UI_Loading"}, {"shown", false}});
  IsShowing = false;
  gameObject().SetActive(false);
  if (GameSound* sound = engine::Service<GameSound>()) sound->InitBgm();
  if (!PlayerPrefsManager::Guide_Upgrade()) Platform::ShowFeatureView();
}

void UI_Loading::Update() {
  if (!IsShowing) return;
  curprogress = std::min(100.0f, curprogress + engine::Time::DeltaTime() * 60.0f);
  if (engine::ui::UIProgressBar* bar = slider.Get()) bar->SetValue(curprogress / 100.0f);
  if (curprogress >= 100.0f) disable();
}
