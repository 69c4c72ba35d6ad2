/*
 * Turns a texture widget into one tinted quad over its rectangle, batched by image and material;
 * at zero alpha it adds no geometry.
 */
#include "engine/ui/UITexture.h"

namespace engine::ui {

void UITexture::MakePixelPerfect() {
  if (image_ && image_->size.x > 0 && image_->size.y > 0) SetSize(image_->size.x, image_->size.y);
}

void UITexture::Fill(UIGeometry& g) {
  const Vec4 c = DrawColor();
  if (c.a <= 0.0f) return;
  g.AddQuad(LocalRect(), uvRect, c);
}

UIBatchKey UITexture::BatchKey() const {
  UIBatchKey key;
  key.image = image_.get();
  key.material = material.get();
  return key;
}

}  // namespace engine::ui
