#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine::ui {

// A button whose click the scene binds directly: its handlers run on every click while it is
// enabled, whatever the screen-type set (unlike UIEventListener's registered clicks).
class UIButton : public Component {
 public:
  // Off: clicks are ignored (the button still takes the touch).
  bool isEnabled = true;
  // Handlers, in the order added, with the button's object.
  Event<GameObject*> onClick;

  // Delivered by UISystem.
  void OnClick();
};

}  // namespace engine::ui
