/*
 * Recomputes the offset from baseOffset every frame, so successive banner heights never add up.
 */
#include "game/screens/UIBannerSpace.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIAnchor.h"
#include "game/host/Platform.h"

void UIBannerSpace::Update() {
  if (auto* anchor = GetComponent<engine::ui::UIAnchor>()) anchor->offset.y = baseOffset + Platform::BannerHeight();
}
