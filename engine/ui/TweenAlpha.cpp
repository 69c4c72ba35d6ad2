/*
 * Blends alpha linearly and writes it to the panel, or to the widget only when there is no panel.
 * With neither, reading gives 1 and writing does nothing.
 */
#include "engine/ui/TweenAlpha.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine::ui {

float TweenAlpha::Value() const {
  if (auto* p = GetComponent<UIPanel>()) return p->alpha;
  if (auto* w = GetComponent<UIWidget>()) return w->Alpha();
  return 1.0f;
}

void TweenAlpha::SetValue(float a) {
  if (auto* p = GetComponent<UIPanel>())
    p->alpha = a;
  else if (auto* w = GetComponent<UIWidget>())
    w->SetAlpha(a);
}

void TweenAlpha::OnUpdate(float value, bool) {
  SetValue(from + (to - from) * value);
}

}  // namespace engine::ui
