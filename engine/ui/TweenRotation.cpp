/*
 * Blends the Euler angles per component, so 0 to 350 turns through 175, not backwards.
 */
#include "engine/ui/TweenRotation.h"

#include "engine/scene/GameObject.h"

namespace engine::ui {

void TweenRotation::OnUpdate(float value, bool) {
  transform().SetLocalRotation(math::Euler(from + (to - from) * value));
}

}  // namespace engine::ui
