/*
 * Turns the eased factor that UITweener hands to OnUpdate into a position, alpha, scale, rotation
 * or tint by linear interpolation. The factor is not clamped here, so methods such as BackOut
 * carry the target past its end.
 */
#include "engine/ui/UITweens.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine::ui {

Vec3 TweenPosition::Value() const {
  return worldSpace ? transform().Position() : transform().LocalPosition();
}

void TweenPosition::SetValue(Vec3 v) {
  if (worldSpace)
    transform().SetPosition(v);
  else
    transform().SetLocalPosition(v);
}

void TweenPosition::OnUpdate(float value, bool) {
  SetValue(from + (to - from) * value);
}

float TweenAlpha::Value() const {
  // A panel takes precedence over a widget on the same object, here and in SetValue; with neither,
  // writes are dropped.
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

void TweenScale::OnUpdate(float value, bool) {
  transform().SetLocalScale(from + (to - from) * value);
}

void TweenRotation::OnUpdate(float value, bool) {
  // The angles are interpolated one by one, so 350 to 10 passes through 180 and not through 0.
  transform().SetLocalRotation(math::Euler(from + (to - from) * value));
}

void TweenColor::OnUpdate(float value, bool) {
  if (auto* w = GetComponent<UIWidget>()) w->color = from + (to - from) * value;
}

}  // namespace engine::ui
