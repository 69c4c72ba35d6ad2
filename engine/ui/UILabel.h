#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UIFont.h"
#include "engine/ui/UIWidget.h"

namespace engine::ui {

class UIAtlas;

// A widget that draws text with a (distance-field) font: alignment, wrapping or shrinking to its
// rectangle, outline and shadow effects, and the symbol "~$" drawn as an inline coin sprite.
// Texts with "{0}" placeholders are filled by the caller (see Format).
class UILabel : public UIWidget {
 public:
  enum class Alignment { Left, Center, Right };
  enum class Overflow {
    ResizeFreely,   // the widget takes the size of the text
    ResizeHeight,   // wraps at the widget's width and takes the text's height
    ShrinkContent,  // wraps, and shrinks the font until the text fits the rectangle
    ClampContent,   // wraps and drops the lines that do not fit
  };
  enum class Effect { None, Shadow, Outline, OutlineAndShadow };

  void SetText(std::string_view text);
  const std::string& Text() const { return text_; }
  // Font pixel size in interface units.
  void SetFontSize(int size);
  int FontSize() const { return fontSize_; }
  void SetFont(std::shared_ptr<UIFont> font);
  // The label's font, or the default one.
  UIFont* Font() const;

  Alignment alignment = Alignment::Center;
  Overflow overflow = Overflow::ShrinkContent;
  // White text with a dark outline reads over any scene.
  Effect effect = Effect::Outline;
  // Outline / shadow colour (the palette's text outline), outline width and shadow offset in
  // interface units.
  Vec4 effectColor{0.114f, 0.161f, 0.224f, 1.0f};
  float outlineWidth = 2.0f;
  Vec2 shadowOffset{2.0f, -2.0f};
  // Extra space between lines.
  int spacingY = 0;
  // The sprite "~$" turns into, from the default atlas unless one is set.
  std::string coinSprite = "coin";
  void SetCoinAtlas(std::shared_ptr<UIAtlas> atlas) { coinAtlas_ = std::move(atlas); }

  // The text after layout (lines as laid out), for tests and tools.
  struct Line {
    std::u32string text;
    float width = 0.0f;
  };
  const std::vector<Line>& Lines();
  // Size of the laid-out text in interface units, and the font size it was laid out at.
  Vec2 PrintedSize();
  float PrintedFontSize();

  void MakePixelPerfect() override;
  void Fill(UIGeometry& geometry) override;
  UIBatchKey BatchKey() const override;

  // Code point that stands for the inline coin in laid-out lines.
  static constexpr char32_t kCoin = 0xE000;

 private:
  void Layout();
  static float Advance(UIFont& font, char32_t c, float scale);
  static float Measure(UIFont& font, const std::u32string& text, float scale);
  std::vector<Line> Wrap(UIFont& font, float scale, float maxWidth) const;

  std::string text_;
  std::u32string codepoints_;
  int fontSize_ = 32;
  std::shared_ptr<UIFont> font_;
  mutable std::shared_ptr<UIFont> defaultFont_;
  const UIFont* laidOutFont_ = nullptr;
  std::shared_ptr<UIAtlas> coinAtlas_;
  std::vector<Line> lines_;
  Vec2 printedSize_{0.0f};
  float printedFontSize_ = 0.0f;
  bool dirty_ = true;
  uint64_t laidOutVersion_ = ~0ull;
};

// Fills "{0}", "{1}", ... in a text with the arguments, in order; other braces stay as they are.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);

// Appends a code point to a UTF-8 string.
void AppendUtf8(std::string& out, char32_t codepoint);
// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine::ui
