/*
 * Tests points against a local box taken from the widget or the explicit fields, and finds the
 * widget depth at which a hit counts.
 */
#include "engine/ui/UICollider.h"

#include <climits>

#include "engine/scene/GameObject.h"
#include "engine/ui/UIWidget.h"

namespace engine::ui {

Rect UICollider::LocalBox() const {
  if (autoFit)
    if (const UIWidget* w = GetComponent<UIWidget>()) return w->LocalRect();
  return Rect::FromCenter(center, size);
}

bool UICollider::Contains(Vec2 planePoint) const {
  const Rect box = LocalBox();
  // Rect::Contains counts its edges as inside, so a zero-sized box would otherwise still be hit at
  // its centre.
  if (box.Empty()) return false;
  const Vec3 local = transform().InverseTransformPoint(Vec3(planePoint, 0.0f));
  return box.Contains(Vec2(local));
}

int UICollider::HitDepth() const {
  if (const UIWidget* w = GetComponent<UIWidget>()) return w->depth;
  int best = INT_MIN;
  for (UIWidget* w : gameObject().GetComponentsInChildren<UIWidget>()) best = std::max(best, w->depth);
  return best == INT_MIN ? 0 : best;
}

}  // namespace engine::ui
