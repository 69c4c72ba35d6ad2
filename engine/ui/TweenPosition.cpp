/*
 * Blends the position linearly, with worldSpace choosing which space both Value and SetValue use,
 * so a value read can be written back unchanged.
 */
#include "engine/ui/TweenPosition.h"

#include "engine/scene/GameObject.h"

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

}  // namespace engine::ui
