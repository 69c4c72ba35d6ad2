/*
 * Computes a point on a container's rectangle and moves the object there. Reposition takes the
 * rectangle from ContainerRect, scales it by SideFraction and adds the offset.
 */
#include "engine/ui/UIAnchor.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/UIRoot.h"

namespace engine::ui {

namespace {

Vec2 SideFraction(UIAnchor::Side side) {
  switch (side) {
    case UIAnchor::Side::TopLeft: return {0.0f, 1.0f};
    case UIAnchor::Side::Top: return {0.5f, 1.0f};
    case UIAnchor::Side::TopRight: return {1.0f, 1.0f};
    case UIAnchor::Side::Left: return {0.0f, 0.5f};
    case UIAnchor::Side::Center: return {0.5f, 0.5f};
    case UIAnchor::Side::Right: return {1.0f, 0.5f};
    case UIAnchor::Side::BottomLeft: return {0.0f, 0.0f};
    case UIAnchor::Side::Bottom: return {0.5f, 0.0f};
    case UIAnchor::Side::BottomRight: return {1.0f, 0.0f};
  }
  // Reached only by a value outside the enum, which is treated as the centre.
  return {0.5f, 0.5f};
}

}  // namespace

Rect ContainerRect(UIWidget* container) {
  if (container) {
    Vec2 c[4];
    container->WorldCorners(c);
    // Relies on corners 0 and 2 being diagonal opposites; min and max keep x0 <= x1 and y0 <= y1
    // for a flipped widget.
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
  }
  const UIRoot* root = UIRoot::First();
  const Vec2 size = root ? root->PlaneSize() : Vec2(480.0f, 800.0f);
  return Rect::FromCenter({0.0f, 0.0f}, size);
}

void UIAnchor::Reposition() {
  const Rect r = ContainerRect(container_.Get());
  const Vec2 f = SideFraction(side);
  // With x0 = -240, a width of 480, side Right (fraction 1) and offset -10, x becomes 230.
  const Vec2 point(r.x0 + r.Width() * f.x + offset.x, r.y0 + r.Height() * f.y + offset.y);
  Transform& t = transform();
  const Vec3 now = t.Position();
  // Skips the write when x and y already match exactly, so an anchor at rest leaves its transform
  // alone; z is kept.
  if (now.x != point.x || now.y != point.y) t.SetPosition(Vec3(point, now.z));
}

}  // namespace engine::ui
