/*
 * Lays a card out again whenever the plane's size or the banner's height differs from what the
 * last Fit recorded. Fit works out the scale first, then the design height, and from these the
 * card's position, header, clip and scroll start. Margins and banner are in plane units but
 * heights inside the card are in design units, so room is divided by the scale and card heights
 * are multiplied by it.
 */
#include "game/screens/UIPanelFit.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "game/host/Platform.h"

void UIPanelFit::LateUpdate() {
  const engine::ui::Rect plane = engine::ui::ContainerRect(nullptr);
  if (plane.Width() != planeWidth_ || plane.Height() != planeHeight_ || Platform::BannerHeight() != banner_) Fit();
}

void UIPanelFit::Fit() {
  const engine::ui::Rect plane = engine::ui::ContainerRect(nullptr);
  planeWidth_ = plane.Width();
  planeHeight_ = plane.Height();
  // The host's banner covers the bottom of the screen: a card stands above it.
  banner_ = Platform::BannerHeight();
  const float bottom = bottomMargin + banner_;
  // The size is already recorded, so an empty plane is not tried again until something changes.
  if (planeWidth_ <= 0.0f || planeHeight_ <= 0.0f) return;
  // A plane 360 wide gives 0.75; one wider than 480 stays at 1.
  scale_ = std::clamp(planeWidth_ / 480.0f, 0.1f, 1.0f);
  float centreY = 0.0f;
  if (fill) {
    // With a top margin of 100 and a banner of 60, the top shrinks to 40 while the bottom grows by
    // 60, so the room stays the same.
    const float top = riseOverBanner ? std::max(topMargin - banner_, 0.0f) : topMargin;
    const float room = plane.Height() - top - bottom;
    height_ = std::clamp(room / scale_, minHeight, maxHeight);
    // On the bottom margin: a card that needs less than the room leaves the rest to the view.
    centreY = plane.y0 + bottom + height_ * scale_ * 0.5f;
  } else {
    height_ = maxHeight;
    centreY = plane.y1 - topMargin - height_ * scale_ * 0.5f;
  }
  transform().SetLocalScale(engine::Vec3(scale_, scale_, 1.0f));
  const engine::Vec3 at = transform().LocalPosition();
  transform().SetLocalPosition({at.x, centreY, at.z});

  // Parts are placed from the card's centre, so its edges lie at plus and minus half the height.
  const float top = height_ * 0.5f;
  if (engine::ui::UISprite* c = card.Get()) c->SetSize(static_cast<int>(width), static_cast<int>(height_));
  if (engine::GameObject* h = header.Get()) {
    const engine::Vec3 p = h->transform().LocalPosition();
    h->transform().SetLocalPosition({p.x, top, p.z});
  }
  if (engine::ui::UIPanel* clip = list.Get()) {
    const float clipTop = top - headerHeight;
    const float clipBottom = -top + listBottom;
    clip->clipCenter = {clip->clipCenter.x, (clipTop + clipBottom) * 0.5f};
    // The floor of 2 keeps the clip from turning empty or negative on a very short card.
    clip->clipSize = {clip->clipSize.x, std::max(clipTop - clipBottom, 2.0f)};
  }
  if (engine::ui::UIScrollView* view = scrollView.Get()) view->ResetPosition();
}
