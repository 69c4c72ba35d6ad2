/*
 * Shows a value by filling or resizing the foreground widget, then places the thumb from the same
 * value. SetForeground and SetValue both end in ForceUpdate, which does nothing without a
 * foreground.
 */
#include "engine/ui/UIProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/UISprite.h"

namespace engine::ui {

void UIProgressBar::SetForeground(UIWidget* foreground) {
  foreground_.Reset(foreground);
  // The width at this moment counts as the full bar; later updates scale from it, not from the
  // current width.
  fullWidth_ = foreground ? foreground->Width() : 0;
  ForceUpdate();
}

void UIProgressBar::SetValue(float value) {
  // NaN and infinities become 0 before clamping, since NaN would pass through clamp.
  value = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f);
  const bool changed = value != value_;
  value_ = value;
  ForceUpdate();
  if (changed) onChange.Invoke(value_);
}

void UIProgressBar::ForceUpdate() {
  UIWidget* fg = foreground_.Get();
  if (!fg) return;
  auto* sprite = dynamic_cast<UISprite*>(fg);
  if (sprite && sprite->type == UISprite::Type::Filled) {
    sprite->fillAmount = value_;
  } else {
    // Keeps the left edge where it is while the width changes.
    const Rect before = fg->LocalRect();
    const Vec3 leftWorld = fg->transform().TransformPoint({before.x0, 0.0f, 0.0f});
    fg->SetWidth(std::max(2, static_cast<int>(std::lround(fullWidth_ * value_))));
    fg->SetEnabled(value_ > 0.0f);  // the narrowest widget is still 2 wide: hide it at 0
    const Rect after = fg->LocalRect();
    const Vec3 leftNow = fg->transform().TransformPoint({after.x0, 0.0f, 0.0f});
    Transform& t = fg->transform();
    // With a centred pivot, going from width 200 to 50 moves the left edge from -100 to -25;
    // shifting by -75 puts it back.
    t.SetPosition(t.Position() + Vec3(leftWorld.x - leftNow.x, leftWorld.y - leftNow.y, 0.0f));
  }
  if (GameObject* thumb = thumb_.Get()) {
    const Rect full = [&] {
      Rect r = fg->LocalRect();
      // A resized foreground is already cut to the value, so its rectangle is widened to full
      // width; otherwise the value would count twice.
      if (!(sprite && sprite->type == UISprite::Type::Filled)) r.x1 = r.x0 + static_cast<float>(fullWidth_);
      return r;
    }();
    const Vec3 p = fg->transform().TransformPoint({full.x0 + full.Width() * value_, full.Center().y, 0.0f});
    thumb->transform().SetPosition(Vec3(p.x, p.y, thumb->transform().Position().z));
  }
}

}  // namespace engine::ui
