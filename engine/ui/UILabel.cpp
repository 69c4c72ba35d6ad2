/*
 * Turns text into positioned glyph quads and text runs. SetText decodes the string into code
 * points, Wrap cuts these into lines, Layout settles the font size and the number of lines for the
 * overflow mode, and Fill walks the lines with a pen. The setters just mark the layout stale and
 * Lines() redoes it on demand, so code that reads the lines or printed sizes has to call it first.
 * Measure and Fill must move the pen alike, or centred and right-aligned lines would be misplaced.
 */
#include "engine/ui/UILabel.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIRenderer.h"

namespace engine::ui {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = c;
    if (c >= 0x80) {
      // The lead byte's high bits give the number of following bytes and its low bits start the
      // value. For E2 82 AC, extra is 2 and cp goes 0x2, 0x82, 0x20AC.
      if ((c >> 5) == 6)
        extra = 1, cp = c & 0x1F;
      else if ((c >> 4) == 14)
        extra = 2, cp = c & 0x0F;
      else if ((c >> 3) == 30)
        extra = 3, cp = c & 0x07;
      else
        extra = -1;
    }
    // A byte that cannot start a sequence has extra = -1, so the sign is tested before the cast.
    // The second test catches a sequence cut short by the end of the string.
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 2)
        ok = false;
      else
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      // A bad sequence costs one byte and yields one replacement character; decoding resumes at
      // the very next byte, so valid text after it survives.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size());
  const std::string_view* a = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t j = i + 1;
      size_t index = 0;
      while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') index = index * 10 + (pattern[j++] - '0');
      // A brace that does not enclose a number below args.size() is copied as it stands: with two
      // arguments, {1} is replaced while {2} and {} remain.
      if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && index < args.size()) {
        out += a[index];
        // The loop's own increment then steps past the closing brace. Inserted text is not scanned
        // again, so braces inside an argument stay literal.
        i = j;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

void UILabel::SetText(std::string_view text) {
  if (text == text_) return;
  text_ = std::string(text);
  codepoints_.clear();
  const std::u32string decoded = DecodeUtf8(text_);
  for (size_t i = 0; i < decoded.size(); ++i) {
    // The pair ~$ becomes the single code point kCoin, so wrapping cannot split it; a ~ without
    // the $ stays an ordinary character.
    if (decoded[i] == U'~' && i + 1 < decoded.size() && decoded[i + 1] == U'$') {
      codepoints_.push_back(kCoin);
      ++i;
    } else {
      codepoints_.push_back(decoded[i]);
    }
  }
  dirty_ = true;
}

void UILabel::SetFontSize(int size) {
  size = std::max(size, 1);
  if (size != fontSize_) dirty_ = true;
  fontSize_ = size;
}

void UILabel::SetFont(std::shared_ptr<UIFont> font) {
  font_ = std::move(font);
  dirty_ = true;
}

UIFont* UILabel::Font() const {
  if (font_) return font_.get();
  // Kept in a member so that the raw pointer returned stays valid if the default is replaced,
  // until the next call here.
  defaultFont_ = UIFont::Default();
  if (!defaultFont_) {
    // The distance-field font lays out without GL, so headless runs measure text exactly as
    // windowed ones do (the renderer's loader tries once and logs when no font is installed).
    if (InstallDefaultFont()) defaultFont_ = UIFont::Default();
  }
  return defaultFont_.get();
}

float UILabel::Advance(UIFont& font, char32_t c, float scale) {
  if (c == kCoin) return (font.Ascent() + font.Descent()) * scale * 1.05f;
  UIGlyph g;
  return font.GetGlyph(c, g) ? g.advance * scale : 0.0f;
}

float UILabel::Measure(UIFont& font, const std::u32string& text, float scale) {
  // Mirrors the pen of Fill: kerning between glyph pairs, none across the coin.
  float width = 0.0f;
  char32_t prev = 0;
  for (char32_t c : text) {
    if (c == kCoin) {
      width += Advance(font, c, scale);
      prev = 0;
      continue;
    }
    UIGlyph g;
    // A character without a glyph takes no width and leaves prev alone, so its neighbours are
    // kerned as a pair, just as in Fill.
    if (!font.GetGlyph(c, g)) continue;
    if (prev) width += font.Kerning(prev, c) * scale;
    width += g.advance * scale;
    prev = c;
  }
  return width;
}

std::vector<UILabel::Line> UILabel::Wrap(UIFont& font, float scale, float maxWidth) const {
  std::vector<Line> lines;
  Line line;
  size_t lastSpace = std::u32string::npos;  // where the current line may break
  auto push = [&] {
    while (!line.text.empty() && line.text.back() == U' ') line.text.pop_back();
    line.width = Measure(font, line.text, scale);
    lines.push_back(std::move(line));
    line = Line{};
    lastSpace = std::u32string::npos;
  };
  for (char32_t c : codepoints_) {
    if (c == U'\n') {
      push();
      continue;
    }
    // This also drops spaces after an explicit newline; the first line keeps its leading ones.
    if (c == U' ' && line.text.empty() && !lines.empty() && maxWidth > 0.0f) continue;  // no leading space
    // A space does not cause a break, because push trims trailing spaces. With a maxWidth of 0
    // lines end at newlines alone.
    if (maxWidth > 0.0f && c != U' ' && !line.text.empty() && Measure(font, line.text + c, scale) > maxWidth) {
      if (lastSpace != std::u32string::npos) {
        // The word after the last space moves to the next line.
        std::u32string word = line.text.substr(lastSpace + 1);
        // If four characters fit, "aa bb" overflows at the last b: "aa" is pushed, the moved word
        // is "b", and the pending b then completes "bb".
        line.text.resize(lastSpace);
        push();
        line.text = std::move(word);
      } else {
        push();  // one long word: break it where it overflows
      }
    }
    if (c == U' ') lastSpace = line.text.size();
    line.text.push_back(c);
  }
  // Runs for empty text too, so there is at least one line and lines.size() - 1 in Layout cannot
  // wrap around.
  push();
  return lines;
}

void UILabel::Layout() {
  UIFont* font = Font();
  // Returns before dirty_ is cleared, so a pending layout is tried again at the next query, when a
  // font may be there.
  if (!font || font->BaseSize() <= 0.0f) {
    lines_.clear();
    printedSize_ = {0, 0};
    printedFontSize_ = static_cast<float>(fontSize_);
    return;
  }
  auto measure = [&](float size, float maxWidth) {
    const float scale = size / font->BaseSize();
    std::vector<Line> lines = Wrap(*font, scale, maxWidth);
    float w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    const float lineH = font->LineHeight() * scale + static_cast<float>(spacingY);
    // The first line counts its letter height and each further one a full step: ascent 24, descent
    // 8 and a step of 40 give 32 + 2 * 40 = 112 for three lines.
    const float h = (font->Ascent() + font->Descent()) * scale + lineH * static_cast<float>(lines.size() - 1);
    return std::make_tuple(lines, Vec2(w, h), lineH);
  };
  float size = static_cast<float>(fontSize_);
  const float maxW = overflow == Overflow::ResizeFreely ? 0.0f : static_cast<float>(width_);
  auto [lines, printed, lineH] = measure(size, maxW);
  if (overflow == Overflow::ShrinkContent) {
    // Every step wraps again, as smaller text may need fewer lines. The search ends at size 1 even
    // if the text still does not fit, and the 0.01 absorbs rounding.
    while (size > 1.0f &&
           (printed.x > static_cast<float>(width_) + 0.01f || printed.y > static_cast<float>(height_) + 0.01f)) {
      size -= 1.0f;
      std::tie(lines, printed, lineH) = measure(size, maxW);
    }
  } else if (overflow == Overflow::ClampContent) {
    const float scale = size / font->BaseSize();
    const float first = (font->Ascent() + font->Descent()) * scale;
    // One line stays however low the box is. With a first line of 32, a step of 40 and height 100,
    // two lines fit (72) and a third (112) does not.
    size_t fit = 1;
    while (fit < lines.size() && first + lineH * static_cast<float>(fit) <= static_cast<float>(height_)) ++fit;
    if (lines.size() > fit) lines.resize(fit);
    printed.y = first + lineH * static_cast<float>(lines.size() - 1);
  }
  lines_ = std::move(lines);
  printedSize_ = printed;
  printedFontSize_ = size;
  if (overflow == Overflow::ResizeFreely)
    SetSize(static_cast<int>(std::ceil(printed.x)), static_cast<int>(std::ceil(printed.y)));
  else if (overflow == Overflow::ResizeHeight)
    SetSize(width_, static_cast<int>(std::ceil(printed.y)));
  dirty_ = false;
  // Copied after SetSize, so that a version change made by the label's own resize does not call
  // for another layout.
  laidOutVersion_ = sizeVersion_;
  laidOutFont_ = font;
}

const std::vector<UILabel::Line>& UILabel::Lines() {
  // Comparing the font catches a default font that was installed or replaced since the last
  // layout, which no setter of the label reports.
  if (dirty_ || laidOutVersion_ != sizeVersion_ || laidOutFont_ != Font()) Layout();
  return lines_;
}

Vec2 UILabel::PrintedSize() {
  Lines();
  return printedSize_;
}

float UILabel::PrintedFontSize() {
  Lines();
  return printedFontSize_;
}

void UILabel::MakePixelPerfect() {
  const Overflow keep = overflow;
  overflow = Overflow::ResizeFreely;
  dirty_ = true;
  Layout();
  overflow = keep;
  // The layout just made belongs to ResizeFreely; the next query has to redo it in the label's own
  // mode at the new size.
  dirty_ = true;
}

UIBatchKey UILabel::BatchKey() const {
  UIBatchKey key;
  UIFont* font = Font();
  key.image = font ? font->Image() : nullptr;
  key.shade = UIShade::Text;
  if (font && (effect == Effect::Outline || effect == Effect::OutlineAndShadow) && font->IsDistanceField()) {
    // Uses the size from the last layout without running one, which is why Fill calls Lines()
    // before BatchKey().
    const float scale = printedFontSize_ > 0 ? printedFontSize_ / font->BaseSize() : 1.0f;
    key.outlineColor = effectColor;
    // Converts interface units to a share of the field's spread: width 1 at scale 0.5 is 2 base
    // pixels, and with a range of 4 that gives 0.5. Wider outlines stop at 1.
    key.outlineWidth = std::clamp(outlineWidth / scale / font->DistanceRange(), 0.0f, 1.0f);
  }
  return key;
}

void UILabel::Fill(UIGeometry& g) {
  const std::vector<Line>& lines = Lines();
  UIFont* font = Font();
  if (!font || lines.empty()) return;
  const Vec4 tint = DrawColor();
  // Lines() has run by now, so a fully transparent label still gets its layout and any resize.
  if (tint.a <= 0.0f) return;
  const float scale = printedFontSize_ / font->BaseSize();
  const float lineH = font->LineHeight() * scale + static_cast<float>(spacingY);
  // Read after Lines(), because the layout may have changed the label's size.
  const Rect r = LocalRect();
  const float top = r.Center().y + printedSize_.y * 0.5f;
  const UIBatchKey textKey = BatchKey();

  std::shared_ptr<UIAtlas> atlas = coinAtlas_ ? coinAtlas_ : UIAtlas::Default();
  const UISpriteData* coin = atlas ? atlas->GetSprite(coinSprite) : nullptr;
  UIBatchKey coinKey;
  if (coin) coinKey.image = atlas->Image().get();

  const bool outline = effect == Effect::Outline || effect == Effect::OutlineAndShadow;
  const bool shadow = effect == Effect::Shadow || effect == Effect::OutlineAndShadow;
  UITextRun run;
  auto flush = [&] {
    if (!run.utf8.empty()) g.AddText(run);
    run.utf8.clear();
  };
  auto emit = [&](Vec2 offset, Vec4 c, bool shadowPass) {
    for (size_t i = 0; i < lines.size(); ++i) {
      const Line& line = lines[i];
      float x = alignment == Alignment::Left    ? r.x0
                : alignment == Alignment::Right ? r.x1 - line.width
                                                : r.Center().x - line.width * 0.5f;
      const float baseline = top - font->Ascent() * scale - lineH * static_cast<float>(i);
      // x is captured by reference, so a run restarted after a coin begins at the advanced pen
      // position.
      auto startRun = [&] {
        run = UITextRun{};
        run.font = font;
        run.origin = {x, baseline + font->Ascent() * scale};
        run.size = printedFontSize_;
        run.color = c;
        if (outline) {
          run.outlineWidth = outlineWidth;
          run.outlineColor = effectColor;
          run.outlineColor.a *= c.a;
        }
        if (shadow) {
          run.shadowOffset = shadowOffset;
          run.shadowColor = effectColor;
          run.shadowColor.a *= c.a;
        }
      };
      if (!shadowPass) startRun();
      char32_t prev = 0;
      for (char32_t ch : line.text) {
        if (ch == kCoin) {
          const float size = (font->Ascent() + font->Descent()) * scale;
          // The pending run must be added before Begin(coinKey), or its text would be counted in
          // the coin's segment.
          if (!shadowPass) flush();
          if (coin && !shadowPass) {
            g.Begin(coinKey);
            // The square is inset by 2.5% of its size: for size 32 it spans 0.8 to 32.8 of an
            // advance of 33.6, leaving 0.8 on both sides.
            const Rect q{x + size * 0.025f, baseline - font->Descent() * scale, x + size * 1.025f,
                         baseline - font->Descent() * scale + size};
            // White with the label's alpha: the coin fades with the text but keeps its own
            // colours.
            g.AddQuad(q,
                      atlas->UV(static_cast<float>(coin->x), static_cast<float>(coin->y),
                                static_cast<float>(coin->width), static_cast<float>(coin->height)),
                      Vec4(1, 1, 1, c.a));
            g.Begin(textKey);
          }
          // The pen moves even when the sprite is missing, so the line keeps its measured width.
          x += size * 1.05f;
          prev = 0;
          if (!shadowPass) startRun();
          continue;
        }
        UIGlyph glyph;
        if (!font->GetGlyph(ch, glyph)) continue;
        if (prev) x += font->Kerning(prev, ch) * scale;
        if (!glyph.quad.Empty()) {
          const Rect q{x + glyph.quad.x0 * scale + offset.x, baseline + glyph.quad.y0 * scale + offset.y,
                       x + glyph.quad.x1 * scale + offset.x, baseline + glyph.quad.y1 * scale + offset.y};
          g.AddQuad(q, glyph.uv, c);
        }
        if (!shadowPass) AppendUtf8(run.utf8, ch);
        x += glyph.advance * scale;
        prev = ch;
      }
      if (!shadowPass) flush();
    }
  };
  g.Begin(textKey);
  if (effect == Effect::Shadow || effect == Effect::OutlineAndShadow) {
    Vec4 sc = effectColor;
    sc.a *= tint.a;
    // Goes first so that the shadow quads lie beneath the text. This pass adds quads alone, since
    // each text run of the main pass carries its own shadow offset and colour.
    emit(shadowOffset, sc, true);
  }
  emit({0, 0}, tint, false);
}

}  // namespace engine::ui
