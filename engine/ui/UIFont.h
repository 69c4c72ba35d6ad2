#pragma once
#include <memory>

#include "engine/ui/UIGeometry.h"

namespace engine::ui {

// One glyph as a font lays it out at its base size: the pen advance, the quad relative to the
// pen on the baseline (y up) and the quad's texture coordinates in the font's image.
struct UIGlyph {
  float advance = 0.0f;
  Rect quad;  // empty for spaces
  Rect uv;    // x0/x1 left/right, y0 bottom, y1 top (v = 0 at the image's top row)
};

// A font as labels use it: metrics at a base pixel size and glyphs in one image. Signed-distance
// fonts set `IsDistanceField`, so labels scale them smoothly and draw outlines from the field.
class UIFont {
 public:
  virtual ~UIFont() = default;
  // Pixel size the metrics below are given at.
  virtual float BaseSize() const = 0;
  // Distance from the baseline up to the top of the tallest letters, and down to the lowest.
  virtual float Ascent() const = 0;
  virtual float Descent() const = 0;
  // Baseline-to-baseline distance.
  virtual float LineHeight() const = 0;
  // The glyph of a code point (a fallback font's when this one lacks it); false when none has it.
  virtual bool GetGlyph(char32_t codepoint, UIGlyph& out) = 0;
  virtual float Kerning(char32_t left, char32_t right) { return 0.0f; }
  // The image the glyphs live in (may grow as glyphs are added).
  virtual UIImage* Image() = 0;
  virtual bool IsDistanceField() const { return true; }
  // Distance-field spread in pixels at the base size (how far an outline can reach).
  virtual float DistanceRange() const { return 4.0f; }

  // The font labels use when none is set (installed by the renderer side or a test).
  static std::shared_ptr<UIFont> Default();
  static void SetDefault(std::shared_ptr<UIFont> font);
};

}  // namespace engine::ui
