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
class GameInitiate : public engine::Component {
 public:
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
};
