#pragma once
#include <memory>

#include "engine/ui/UIWidget.h"

namespace engine {
class Material;
}

namespace engine::ui {

// A widget that draws a whole image (or a part of it) over its rectangle: a render target, a
// picture loaded at run time.
class UITexture : public UIWidget {
 public:
  void SetImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
  const std::shared_ptr<UIImage>& Image() const { return image_; }
  // Part of the image shown, in texture coordinates (x0/x1 left/right, y0 bottom, y1 top).
  Rect uvRect{0.0f, 1.0f, 1.0f, 0.0f};
  // Draws with this material instead of the shared one.
  std::shared_ptr<Material> material;

  // Sizes the widget to the image's pixels.
  void MakePixelPerfect() override;
  void Fill(UIGeometry& geometry) override;
  UIBatchKey BatchKey() const override;

 private:
  std::shared_ptr<UIImage> image_;
};

}  // namespace engine::ui
