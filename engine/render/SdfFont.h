#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A font baked into a signed-distance-field atlas (stb_truetype): crisp at any size, with cheap
// outlines and shadows in the text shader. Works without GL (layout and measuring); the atlas is
// uploaded when first drawn. Metrics are in pixels at the requested text size; y grows downwards.
class SdfFont {
 public:
  struct Glyph {
    uint32_t codepoint = 0;
    float advance = 0.0f;  // pen advance at the base size
    Vec2 offset{0.0f};     // quad's top left relative to the pen on the baseline, at the base size
    Vec2 size{0.0f};       // quad size at the base size (includes the SDF padding)
    Vec4 uv{0.0f};         // u0, v0 (top), u1, v1 (bottom) in the atlas
  };

  // Bakes printable ASCII, Latin-1 and a few symbols (arrows, star, check mark) at
  // `basePixelSize`; symbols the font lacks come from `fallbackPath` when given (an unreadable
  // fallback is skipped). nullptr and a message naming the file when it cannot be read or is not
  // a font.
  static std::shared_ptr<SdfFont> Load(const std::string& path, float basePixelSize = 48.0f,
                                       std::string* error = nullptr, const std::string& fallbackPath = "");
  // The interface font: League Spartan Bold (with DejaVu Sans Bold for the symbols it lacks), else
  // DejaVu Sans Bold alone (found by path), loaded once. Its baked atlas is read from disk when one
  // made from the same font files exists (see BakedData); otherwise it is baked and kept in the
  // user's cache for the next start. nullptr (logged) when neither is installed.
  static std::shared_ptr<SdfFont> Default();
  // Finds (or bakes and caches) the interface font each time it is called: what Default() keeps.
  static std::shared_ptr<SdfFont> LoadDefault();
  // Where Default() looks, in order.
  static const std::vector<std::string>& DefaultPaths();
  // Bakes the interface font as Default() would choose it into `dir` (the build's bake step).
  // False, with the reason, when no font is installed or the file cannot be written.
  static bool BakeDefault(const std::filesystem::path& dir, std::string* error = nullptr);

  const std::string& Path() const { return path_; }
  float BaseSize() const { return baseSize_; }
  // Distance in atlas pixels that the field spans from the edge outwards (and inwards).
  float Spread() const { return spread_; }
  const std::shared_ptr<Texture>& Atlas() const { return atlas_; }

  // The glyph of a code point; the fallback ('?') for ones not baked.
  const Glyph& GetGlyph(uint32_t codepoint) const;
  bool HasGlyph(uint32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
  // Kerning between two code points, at `size`.
  float Kerning(uint32_t left, uint32_t right, float size) const;
  float Ascent(float size) const { return ascent_ * size / baseSize_; }
  float Descent(float size) const { return descent_ * size / baseSize_; }  // negative
  float LineHeight(float size) const { return lineHeight_ * size / baseSize_; }

  // Width of the widest line and height of all lines of UTF-8 text at `size`.
  Vec2 MeasureText(std::string_view utf8, float size) const;
  // Decodes UTF-8 (invalid bytes read as U+FFFD).
  static std::vector<uint32_t> DecodeUtf8(std::string_view utf8);

 private:
  SdfFont() = default;
  struct Choice;
  static std::vector<Choice> DefaultChoices();
  std::vector<uint8_t> Serialize(const Choice& choice) const;
  static std::shared_ptr<SdfFont> Deserialize(const Choice& choice);
  bool LoadKerning(const std::string& path);

  std::string path_;
  std::vector<uint8_t> fontData_;
  struct StbFont;
  std::shared_ptr<StbFont> font_;
  float baseSize_ = 48.0f;
  float scale_ = 1.0f;
  float spread_ = 6.0f;
  float ascent_ = 0.0f, descent_ = 0.0f, lineHeight_ = 0.0f;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::vector<uint32_t> bakeOrder_;  // the glyphs' code points in the order they were baked
  Glyph fallback_;
  std::shared_ptr<Texture> atlas_;
};

}  // namespace engine
