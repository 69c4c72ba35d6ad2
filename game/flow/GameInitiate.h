#pragma once
#include "engine/core/Coroutine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"

namespace engine::ui {
class UIProgressBar;
}

// The start scene's start-up: readies the data tables, clears notifications and paces a
// progress figure while the game scene loads in the background.
//
// The figure is paced by time: the routine drives it to the first pause point (RandomMid), where
// the game scene starts loading; once the host's splash is gone it creeps on to the second pause
// point (RandomTop) and is copied to the game scene's loading screen every frame. The game scene
// loads in a handful of frames, far quicker than the figure climbs, so the loaded scene is held
// until the figure has reached the second pause point (or, with a splash that will not go, for at
// most MAX_HOLD_TIME): the title stays up while the bar climbs, and the loading screen carries on
// from 80..89.
class GameInitiate : public engine::Component {
 public:
  static constexpr float MAX_HOLD_TIME = 5.0f;  // seconds a loaded scene waits for the figure

  engine::Ref<engine::ui::UIProgressBar> slider;  // the start scene's bar (scene-set)
  float progress = 0.0f;                          // percent
  int RandomMid = 0;                              // first pause point, 50..59
  int RandomTop = 0;                              // second pause point, 80..89
  std::shared_ptr<engine::AsyncOperation> async;  // the background load of the game scene

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Coroutine LoadScene();
  float heldFor_ = 0.0f;  // seconds the loaded scene has waited for the figure
};
