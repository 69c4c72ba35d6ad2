#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIGeometry.h"

namespace engine {
class Renderer;
class SdfFont;
class SpriteBatch;
class Texture;
}  // namespace engine

namespace engine::ui {

// The renderer's distance-field font as labels use it.
class SdfUIFont : public UIFont {
 public:
  explicit SdfUIFont(std::shared_ptr<SdfFont> font);
  float BaseSize() const override;
  float Ascent() const override;
  float Descent() const override;
  float LineHeight() const override;
  bool GetGlyph(char32_t codepoint, UIGlyph& out) override;
  float Kerning(char32_t left, char32_t right) override;
  UIImage* Image() override { return &image_; }
  float DistanceRange() const override;
  const SdfFont& Native() const { return *font_; }

 private:
  std::shared_ptr<SdfFont> font_;
  UIImage image_;
};

// Makes the interface font (League Spartan Bold, DejaVu fallback) the labels' default when none
// is set; false (logged by the font loader) when no font could be loaded.
bool InstallDefaultFont();

// The GPU texture of an image: the one attached to it, else its file loaded on first use (a
// missing file is logged once and draws as a plain colour).
std::shared_ptr<Texture> TextureOf(UIImage& image);
// Attaches a texture to an image (run-time atlases, render targets).
void AttachTexture(UIImage& image, std::shared_ptr<Texture> texture);

// Draws the interface as an overlay of the renderer, after the 3D cameras.
class UIRenderer {
 public:
  // Adds the overlay (and the default font); returns the overlay id.
  static int Install(Renderer& renderer, int order = 0);
  // Drops the GPU copies of the default atlas and font (after the GL context was lost or
  // replaced); they are uploaded again on the next draw.
  static void ReleaseGpu();
  // Draws a draw list into a sprite batch begun over `pixels` (origin top left).
  static void Draw(const UIDrawList& list, SpriteBatch& batch, glm::ivec2 pixels);
};

}  // namespace engine::ui
