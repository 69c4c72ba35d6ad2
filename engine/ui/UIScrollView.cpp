/*
 * Moves a content transform with the drag, then by its leftover velocity, and pulls it back when
 * it leaves the view. Drag moves the content at once and sums the movement; Update turns that sum
 * into a velocity while pressed, and after the release spends the velocity and applies the spring.
 * Both rely on RestrictOffset, which measures the widgets anew on every call.
 */
#include "engine/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine::ui {

Transform* UIScrollView::Content() const {
  if (GameObject* c = content_.Get()) return &c->transform();
  return transform().ChildCount() > 0 ? transform().GetChild(0) : nullptr;
}

Rect UIScrollView::ViewRect() const {
  if (const UIPanel* p = GetComponent<UIPanel>(); p && p->clipping == UIPanel::Clipping::Rect)
    return Rect::FromCenter(p->clipCenter, p->clipSize);
  if (const UIWidget* w = GetComponent<UIWidget>()) return w->LocalRect();
  return {};
}

Rect UIScrollView::ContentBounds() const {
  Transform* content = Content();
  if (!content) return {};
  bool any = false;
  Rect b{1e30f, 1e30f, -1e30f, -1e30f};
  const Transform& self = transform();
  for (UIWidget* w : content->gameObject().GetComponentsInChildren<UIWidget>()) {
    Vec2 corners[4];
    w->WorldCorners(corners);
    for (const Vec2& c : corners) {
      const Vec3 local = self.InverseTransformPoint(Vec3(c, 0.0f));
      b.x0 = std::min(b.x0, local.x);
      b.y0 = std::min(b.y0, local.y);
      b.x1 = std::max(b.x1, local.x);
      b.y1 = std::max(b.y1, local.y);
      any = true;
    }
  }
  return any ? b : Rect{};
}

// The result is the correction still needed on each allowed axis. For a view spanning x 0 to 100,
// content at 20 to 220 gives -20, and content at -150 to 50 gives +50.
Vec2 UIScrollView::RestrictOffset() const {
  const Rect view = ViewRect();
  const Rect content = ContentBounds();
  if (view.Empty() || content.Empty()) return {0, 0};
  Vec2 d{0.0f};
  if (movement != Movement::Vertical) {
    if (content.Width() <= view.Width())
      d.x = view.x0 - content.x0;  // short content sits at the left
    else if (content.x0 > view.x0)
      d.x = view.x0 - content.x0;
    else if (content.x1 < view.x1)
      d.x = view.x1 - content.x1;
  }
  if (movement != Movement::Horizontal) {
    if (content.Height() <= view.Height())
      d.y = view.y1 - content.y1;  // short content sits at the top
    else if (content.y1 < view.y1)
      d.y = view.y1 - content.y1;
    else if (content.y0 > view.y0)
      d.y = view.y0 - content.y0;
  }
  return d;
}

Vec2 UIScrollView::Constrain(Vec2 delta) const {
  if (movement == Movement::Horizontal) delta.y = 0;
  if (movement == Movement::Vertical) delta.x = 0;
  return delta;
}

void UIScrollView::MoveContent(Vec2 delta) {
  if (Transform* c = Content()) c->SetLocalPosition(c->LocalPosition() + Vec3(delta, 0.0f));
}

void UIScrollView::ResetPosition() {
  velocity_ = {0, 0};
  MoveContent(RestrictOffset());
  const Rect view = ViewRect();
  const Rect content = ContentBounds();
  if (view.Empty() || content.Empty()) return;
  // Long content may rest anywhere in its scroll range without needing a correction, so its start
  // edge is aligned outright here, after measuring again.
  Vec2 d{0.0f};
  if (movement != Movement::Vertical) d.x = view.x0 - content.x0;
  if (movement != Movement::Horizontal) d.y = view.y1 - content.y1;
  MoveContent(d);
}

void UIScrollView::Press(bool pressed) {
  pressed_ = pressed;
  dragAccum_ = {0, 0};
  if (pressed) velocity_ = {0, 0};
}

void UIScrollView::Drag(Vec2 delta) {
  delta = Constrain(delta);
  // Past an edge the content follows the finger only partly.
  const Vec2 out = RestrictOffset();
  // Opposite signs mean the drag leads further out; a drag back towards the view keeps its full
  // length.
  if (out.x != 0.0f && (out.x > 0) != (delta.x > 0)) delta.x *= overDragResistance;
  if (out.y != 0.0f && (out.y > 0) != (delta.y > 0)) delta.y *= overDragResistance;
  MoveContent(delta);
  dragAccum_ += delta;
}

void UIScrollView::Update() {
  const float dt = Time::UnscaledDeltaTime();
  // A frame with no time leaves dragAccum_ for the next one, and dt is a divisor below.
  if (dt <= 0.0f) return;
  if (pressed_) {
    // Velocity follows the recent drags; holding still lets it die away.
    velocity_ = velocity_ * 0.5f + (dragAccum_ / dt) * 0.5f;
    dragAccum_ = {0, 0};
    return;
  }
  const Vec2 out = RestrictOffset();
  if (out != Vec2(0.0f)) {
    // Exponential easing keeps the pace independent of the frame rate: at strength 12 and dt 1/60,
    // k is about 0.18. Gaps under half a unit close in one step, because easing alone only ever
    // approaches the edge.
    const float k = 1.0f - std::exp(-springStrength * dt);
    Vec2 step = out * k;
    if (std::abs(out.x) < 0.5f) step.x = out.x;
    if (std::abs(out.y) < 0.5f) step.y = out.y;
    MoveContent(step);
    velocity_ *= std::exp(-dampening * 4.0f * dt);
  }
  if (velocity_ != Vec2(0.0f)) {
    MoveContent(Constrain(velocity_ * dt));
    velocity_ *= std::exp(-dampening * dt);
    if (glm::length(velocity_) < 1.0f) velocity_ = {0, 0};
  }
}

}  // namespace engine::ui
