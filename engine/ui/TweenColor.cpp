/*
 * Blends all four colour components linearly into the widget; without a widget nothing happens.
 */
#include "engine/ui/TweenColor.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIWidget.h"

namespace engine::ui {

void TweenColor::OnUpdate(float value, bool) {
  if (auto* w = GetComponent<UIWidget>()) w->color = from + (to - from) * value;
}

}  // namespace engine::ui
