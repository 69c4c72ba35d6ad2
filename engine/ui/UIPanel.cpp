/*
 * Resolves opacity, draw depth and clipping of nested panels by walking up the ParentPanel chain
 * on each call; nothing is cached, so a change to an ancestor counts at once.
 */
#include "engine/ui/UIPanel.h"

#include "engine/scene/GameObject.h"

namespace engine::ui {

UIPanel* UIPanel::Find(const GameObject& object) {
  return object.GetComponentInParent<UIPanel>();
}

UIPanel* UIPanel::ParentPanel() const {
  // Find also looks at the object it is given, so the search starts one level up; otherwise a
  // panel would find itself and the loops below would not end.
  Transform* parent = transform().Parent();
  return parent ? Find(parent->gameObject()) : nullptr;
}

float UIPanel::FinalAlpha() const {
  float a = alpha;
  for (UIPanel* p = ParentPanel(); p; p = p->ParentPanel()) a *= p->alpha;
  return a;
}

int UIPanel::SortDepth() const {
  int d = depth;
  for (UIPanel* p = ParentPanel(); p; p = p->ParentPanel()) d = std::max(d, p->depth);
  return d;
}

bool UIPanel::WorldClipRect(Rect& out) const {
  bool any = false;
  Rect result{-1e30f, -1e30f, 1e30f, 1e30f};
  for (const UIPanel* p = this; p; p = p->ParentPanel()) {
    if (p->clipping != Clipping::Rect) continue;
    const Transform& t = p->transform();
    const Vec3 a = t.TransformPoint(Vec3(p->clipCenter - p->clipSize * 0.5f, 0.0f));
    const Vec3 b = t.TransformPoint(Vec3(p->clipCenter + p->clipSize * 0.5f, 0.0f));
    // A negative scale can swap the two corners, so they are sorted before intersecting.
    const Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    result = result.Intersect(r);
    any = true;
  }
  if (any) out = result;
  return any;
}

bool UIPanel::IsVisible(Vec2 planePoint) const {
  Rect clip;
  return !WorldClipRect(clip) || clip.Contains(planePoint);
}

}  // namespace engine::ui
