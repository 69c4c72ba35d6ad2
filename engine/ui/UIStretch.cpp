/*
 * Fits a widget to its container at the start and again in every late update, so it follows
 * changes in the container's size.
 */
#include "engine/ui/UIStretch.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/UIAnchor.h"

namespace engine::ui {

void UIStretch::Resize() {
  UIWidget* w = GetComponent<UIWidget>();
  if (!w) return;
  const Rect r = ContainerRect(container_.Get());
  const Vec3 scale = transform().LossyScale();
  // The widget's size is in local units, so scale is divided out: container 450, padding -50 and
  // scale 0.5 give 800. A zero scale counts as 1.
  const float sx = scale.x != 0.0f ? scale.x : 1.0f;
  const float sy = scale.y != 0.0f ? scale.y : 1.0f;
  int width = w->Width(), height = w->Height();
  if (style != Style::Vertical) width = static_cast<int>(std::lround((r.Width() * relativeSize.x + padding.x) / sx));
  if (style != Style::Horizontal)
    height = static_cast<int>(std::lround((r.Height() * relativeSize.y + padding.y) / sy));
  w->SetSize(width, height);
}

}  // namespace engine::ui
