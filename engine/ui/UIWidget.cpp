/*
 * Supplies the geometry and alpha that drawable widgets build on. The pivot gives LocalRect its
 * offset, the corners and centre are that rectangle passed through the transform, and DrawColor
 * pairs the widget's own tint with the alpha gathered from its ancestors and panel.
 */
#include "engine/ui/UIWidget.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/UIPanel.h"

namespace engine::ui {

Vec2 PivotFraction(Pivot pivot) {
  switch (pivot) {
    case Pivot::TopLeft: return {0.0f, 1.0f};
    case Pivot::Top: return {0.5f, 1.0f};
    case Pivot::TopRight: return {1.0f, 1.0f};
    case Pivot::Left: return {0.0f, 0.5f};
    case Pivot::Center: return {0.5f, 0.5f};
    case Pivot::Right: return {1.0f, 0.5f};
    case Pivot::BottomLeft: return {0.0f, 0.0f};
    case Pivot::Bottom: return {0.5f, 0.0f};
    case Pivot::BottomRight: return {1.0f, 0.0f};
  }
  return {0.5f, 0.5f};
}

void UIWidget::SetSize(int width, int height) {
  width = std::max(width, 2);
  height = std::max(height, 2);
  // The clamp comes first, so repeating a too small request, such as 0 × 0 on a 2 × 2 widget,
  // leaves sizeVersion_ alone.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  ++sizeVersion_;
}

UIPanel* UIWidget::Panel() const {
  return UIPanel::Find(gameObject());
}

float UIWidget::FinalAlpha() const {
  float a = color.a;
  UIPanel* panel = Panel();
  // With the panel on this very object, the walk below would start above it and run to the root,
  // multiplying in widgets outside the panel.
  if (panel && &panel->gameObject() == &gameObject()) return a * panel->FinalAlpha();
  // Container widgets between this one and the panel pass their alpha down.
  for (Transform* t = transform().Parent(); t; t = t->Parent()) {
    GameObject& o = t->gameObject();
    if (UIWidget* w = o.GetComponent<UIWidget>()) a *= w->color.a;
    // Tested after the multiply, so a widget on the panel's own object still counts.
    if (panel && &o == &panel->gameObject()) break;
  }
  return panel ? a * panel->FinalAlpha() : a;
}

Rect UIWidget::LocalRect() const {
  const Vec2 f = PivotFraction(pivot);
  // A 100 × 40 widget with pivot TopRight spans (-100, -40) to (0, 0).
  const float x0 = -f.x * static_cast<float>(width_);
  const float y0 = -f.y * static_cast<float>(height_);
  return {x0, y0, x0 + static_cast<float>(width_), y0 + static_cast<float>(height_)};
}

void UIWidget::WorldCorners(Vec2 (&out)[4]) const {
  const Rect r = LocalRect();
  const Transform& t = transform();
  out[0] = Vec2(t.TransformPoint({r.x0, r.y0, 0.0f}));
  out[1] = Vec2(t.TransformPoint({r.x0, r.y1, 0.0f}));
  out[2] = Vec2(t.TransformPoint({r.x1, r.y1, 0.0f}));
  out[3] = Vec2(t.TransformPoint({r.x1, r.y0, 0.0f}));
}

Vec2 UIWidget::WorldCenter() const {
  const Rect r = LocalRect();
  return Vec2(transform().TransformPoint(Vec3(r.Center(), 0.0f)));
}

Vec4 UIWidget::DrawColor() const {
  Vec4 c = color;
  c.a = FinalAlpha();
  return c;
}

}  // namespace engine::ui
