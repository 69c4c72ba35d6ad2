#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/RuntimeState.h"

namespace engine::ui {
class UIProgressBar;
}

// The game scene's loading screen: covers the scene while it carries the start scene's progress
// figure on to 100, then hides, starts the music (GameSound) and shows the banner once the upgrade
// tutorial is done. Showing and hiding are `screen` events (name UI_Loading, shown).
class UI_Loading : public engine::Component {
 public:
  // The values of the static fields, one set per runtime: the figure lives as long as the world,
  // so it carries over when the start scene gives way to the game scene.
  struct Statics {
    float curprogress = 0.0f;
  };
  // Percent, shared with the start scene.
  static inline engine::RuntimeField<&Statics::curprogress> curprogress;
  engine::Ref<engine::ui::UIProgressBar> slider;
  bool IsShowing = false;

  void enable();
  void disable();

 protected:
  void Update() override;
};
