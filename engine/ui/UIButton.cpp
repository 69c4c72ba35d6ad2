/*
 * Passes a delivered click to the handlers, unless the button is disabled.
 */
#include "engine/ui/UIButton.h"

#include "engine/scene/GameObject.h"

namespace engine::ui {

void UIButton::OnClick() {
  if (isEnabled) onClick.Invoke(&gameObject());
}

}  // namespace engine::ui
