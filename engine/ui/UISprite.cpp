/*
 * Turns one atlas sprite into quads in the widget's local units: a single quad when stretched or
 * cut, up to nine when sliced. Fill and MakePixelPerfect go through Data, which looks the sprite
 * up by name on each call, so a new name or atlas takes effect the next time they run.
 */
#include "engine/ui/UISprite.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::ui {

const std::shared_ptr<UIAtlas>& UISprite::Atlas() const {
  // The default is fetched on first need and then kept; while there is none, each call asks again.
  if (!atlas_) atlas_ = UIAtlas::Default();
  return atlas_;
}

void UISprite::SetSpriteName(std::string name) {
  if (name != spriteName_) warned_ = false;
  spriteName_ = std::move(name);
}

const UISpriteData* UISprite::Data() const {
  const auto& atlas = Atlas();
  if (!atlas || spriteName_.empty()) return nullptr;
  const UISpriteData* data = atlas->GetSprite(spriteName_);
  if (!data && !warned_) {
    warned_ = true;
    Log::Warn("ui sprite: the atlas has no sprite \"" + spriteName_ + "\"");
  }
  return data;
}

void UISprite::MakePixelPerfect() {
  if (const UISpriteData* d = Data()) SetSize(d->width, d->height);
}

UIBatchKey UISprite::BatchKey() const {
  UIBatchKey key;
  const auto& atlas = Atlas();
  key.image = atlas ? atlas->Image().get() : nullptr;
  key.material = material.get();
  return key;
}

void UISprite::Fill(UIGeometry& g) {
  const UISpriteData* d = Data();
  if (!d) return;
  // Data returns non-null only when there is an atlas, so the pointer can be dereferenced here.
  const UIAtlas& atlas = *Atlas();
  const Rect r = LocalRect();
  const Vec4 c = DrawColor();
  if (c.a <= 0.0f) return;

  if (type == Type::Sliced && d->HasBorder()) {
    // Columns and rows of the nine pieces, in local units and in atlas pixels. Borders shrink
    // evenly when the widget is smaller than both borders together.
    const float bw = static_cast<float>(d->borderLeft + d->borderRight);
    const float bh = static_cast<float>(d->borderBottom + d->borderTop);
    // Borders of 20 + 20 on a widget 30 wide give sx 0.75: each border takes 15, and the middle
    // column, now without width, is skipped in the loop.
    const float sx = bw > r.Width() ? r.Width() / bw : 1.0f;
    const float sy = bh > r.Height() ? r.Height() / bh : 1.0f;
    const float xs[4] = {r.x0, r.x0 + d->borderLeft * sx, r.x1 - d->borderRight * sx, r.x1};
    const float ys[4] = {r.y0, r.y0 + d->borderBottom * sy, r.y1 - d->borderTop * sy, r.y1};
    // Atlas pixels: px from the left, py from the top (so rows go top to bottom).
    const float px[4] = {static_cast<float>(d->x), static_cast<float>(d->x + d->borderLeft),
                         static_cast<float>(d->x + d->width - d->borderRight), static_cast<float>(d->x + d->width)};
    // Bottom edge first, to match ys. With y 10, height 40, borderBottom 8 and borderTop 6 this
    // holds 50, 42, 16, 10; row 0 spans 42 to 50, and its top is pyBottom[1] because py grows
    // downwards.
    const float pyBottom[4] = {static_cast<float>(d->y + d->height),
                               static_cast<float>(d->y + d->height - d->borderBottom),
                               static_cast<float>(d->y + d->borderTop), static_cast<float>(d->y)};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
        const Rect uv = atlas.UV(px[col], pyBottom[row + 1], px[col + 1] - px[col], pyBottom[row] - pyBottom[row + 1]);
        g.AddQuad({xs[col], ys[row], xs[col + 1], ys[row + 1]}, uv, c);
      }
    return;
  }

  Rect quad = r;
  Rect uv = atlas.UV(static_cast<float>(d->x), static_cast<float>(d->y), static_cast<float>(d->width),
                     static_cast<float>(d->height));
  if (type == Type::Filled) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return;
    // Quad and uv are cut by the same share, so the image is cropped and not squeezed: 0.25 of a
    // widget 200 wide draws its left 50 units.
    if (fillDirection == FillDirection::Horizontal) {
      quad.x1 = quad.x0 + quad.Width() * f;
      uv.x1 = uv.x0 + (uv.x1 - uv.x0) * f;
    } else {
      quad.y1 = quad.y0 + quad.Height() * f;
      uv.y1 = uv.y0 + (uv.y1 - uv.y0) * f;
    }
  }
  g.AddQuad(quad, uv, c);
}

}  // namespace engine::ui
