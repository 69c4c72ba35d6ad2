#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class UIProgressBar;
}

// The game scene's loading screen: carries the start scene's progress figure on to 100, then
// hides, starts the music (GameSound) and shows the banner once the upgrade tutorial is done.
class UI_Loading : public engine::Component {
 public:
  static inline float curprogress = 0.0f;  // percent, shared with the start scene
  engine::Ref<engine::ui::UIProgressBar> slider;
  bool IsShowing = false;

  void enable();
  void disable();

 protected:
  void Update() override;
};
