/*
 * Writes a linear blend of both scales as the local scale.
 */
#include "engine/ui/TweenScale.h"

#include "engine/scene/GameObject.h"

namespace engine::ui {

void TweenScale::OnUpdate(float value, bool) {
  transform().SetLocalScale(from + (to - from) * value);
}

}  // namespace engine::ui
