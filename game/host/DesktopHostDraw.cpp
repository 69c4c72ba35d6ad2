// Draws the desktop host's overlays (launch splash, simulated adverts, banner, toasts) over the
// finished frame, through the renderer's overlay batch, in virtual units (height 800).
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatch.h"
#include "game/host/DesktopHost.h"

namespace {

using engine::Color;

constexpr Color kInk = Color::Hex(0x1D2939);
constexpr Color kWhite = Color::White();
constexpr Color kGold = Color::Hex(0xFFC93C);
constexpr Color kGreen = Color::Hex(0x38C95A);
constexpr Color kGrey = Color::Hex(0x9AA4B0);
constexpr Color kAccent = Color::Hex(0xFF8A1F);

engine::TextStyle Style(float size, Color color, engine::TextAlign align = engine::TextAlign::Center) {
  engine::TextStyle style;
  style.size = size;
  style.color = color;
  style.align = align;
  return style;
}

// Breaks text into lines no wider than `width` at `size`, at spaces where it can.
std::string Wrap(const engine::SdfFont& font, const std::string& text, float size, float width) {
  // Words gather in line until the next one would not fit, then line moves to out with a newline.
  // With room for two words, "a b c" becomes "a b\nc".
  std::string out, line;
  std::size_t i = 0;
  // The test is <= because i ends one past the last word: for empty text the loop runs once with
  // an empty word, sets i to 1 and stops, and the result is empty.
  while (i <= text.size()) {
    std::size_t next = text.find(' ', i);
    if (next == std::string::npos) next = text.size();
    const std::string word = text.substr(i, next - i);
    i = next + 1;
    const std::string candidate = line.empty() ? word : line + " " + word;
    // A word that is alone on its line is accepted whatever its width, so a single word longer
    // than the limit stays whole and runs past it, and no empty line is put before it.
    if (!line.empty() && font.MeasureText(candidate, size).x > width) {
      out += line + "\n";
      line = word;
    } else {
      line = candidate;
    }
  }
  return out + line;
}

}  // namespace

// Later drawing covers earlier drawing, so the order here is the stacking: banner, then splash or
// advert over the whole screen, then toasts on top of everything.
void DesktopHost::DrawOverlay(engine::OverlayContext& context) {
  const bool advert = advert_.kind != AdvertKind::None;
  if (!advert && !splashVisible_ && !BannerVisible() && toasts_.empty()) return;
  const std::shared_ptr<engine::SdfFont> font = engine::SdfFont::Default();
  if (!font) return;

  const glm::ivec2 pixels = context.pixels;
  // Guards the division by the height below. Like the returns above, it comes before batch.End(),
  // so the caller's batch is still open as it was handed in.
  if (pixels.x <= 0 || pixels.y <= 0) return;
  // The height is fixed at 800 and the width follows the window's shape: 1920 by 1080 pixels give
  // 800 * 1920 / 1080, about 1422 units. Horizontal positions are therefore taken from w and not
  // from a constant.
  const float w = 800.0f * static_cast<float>(pixels.x) / static_cast<float>(pixels.y);
  engine::SpriteBatch& batch = context.batch;
  // Draw in the virtual space, then hand the batch back over the whole screen in pixels.
  batch.End();
  batch.Begin(engine::Vec2(w, 800.0f), pixels);

  if (BannerVisible()) {
    const float h = settings_.bannerHeight;
    batch.DrawRect({0, 800 - h, w, h}, Color::Hex(0xF4F4F4));
    batch.DrawRect({0, 800 - h, w, 2}, kGrey);
    batch.DrawRect({12, 800 - h + 11, 34, 28}, kAccent);
    batch.DrawText(*font, "AD", {29, 800 - h + 15}, Style(18, kWhite));
    batch.DrawText(*font, "Longshot - kick it further!", {58, 800 - h + 14}, Style(20, kInk, engine::TextAlign::Left));
  }

  // An advert fills the screen with an opaque rectangle anyway, so the splash is left out while
  // one is up.
  if (splashVisible_ && !advert) {
    batch.DrawRect({0, 0, w, 800}, Color::Hex(0x3E9BFF));
    engine::TextStyle title = Style(72, kWhite);
    title.outlineWidth = 3;
    title.shadowOffset = {0, 4};
    batch.DrawText(*font, "LONGSHOT", {w / 2, 320}, title);
    batch.DrawRect({w / 2 - 70, 420, 140, 10}, kGold);
  }

  if (advert) {
    const bool video = advert_.kind == AdvertKind::Video;
    batch.DrawRect({0, 0, w, 800}, kInk);
    batch.DrawRect({0, 0, w, 96}, Color::Hex(0x2B3A52));
    batch.DrawText(*font, video ? "AD  \xC2\xB7  Rewarded video" : "AD", {20, 36},
                   Style(22, kGrey, engine::TextAlign::Left));
    batch.DrawText(*font, AdvertTitle(), {w / 2, 230}, Style(48, kWhite));
    batch.DrawText(*font, "A simulated advert of the desktop host", {w / 2, 300}, Style(20, kGrey));
    engine::TextStyle count = Style(160, kGold);
    count.outlineWidth = 4;
    batch.DrawText(*font, std::to_string(CountdownLeft()), {w / 2, 340}, count);
    const double length = video ? settings_.videoLength : settings_.interstitialLength;
    // The share of the advert already played, held to 0..1 so the bar cannot turn negative or
    // outgrow its track. At a quarter of the length, done is 0.25 and the green bar is 360 * 0.75
    // = 270 units wide, shrinking towards its left end.
    const float done = static_cast<float>(std::clamp((elapsed_ - advert_.started) / length, 0.0, 1.0));
    batch.DrawRect({w / 2 - 180, 560, 360, 14}, Color::Hex(0x55606E));
    batch.DrawRect({w / 2 - 180, 560, 360 * (1 - done), 14}, kGreen);
    if (video) batch.DrawText(*font, "Watch to the end for your reward", {w / 2, 600}, Style(22, kWhite));
    if (SkipControlActive()) {
      // The rectangle is asked for with the same virtual width the batch uses, so it comes in the
      // units drawn here and not in pixels.
      const Rect r = SkipControl(w);
      batch.DrawRect({r.x, r.y, r.w, r.h}, video ? kGrey : kAccent);
      batch.DrawText(*font, video ? "Skip" : "Close", {r.x + r.w / 2, r.y + 13}, Style(28, video ? kInk : kWhite));
    }
  }

  // Toasts start 90 units above whatever the host reserves at the bottom: with 50 units reserved,
  // the lowest box ends at 660.
  float bottom = 800 - ReservedBottom() - 90;
  // New toasts are appended at the back, so walking backwards puts the newest lowest and stacks
  // the older ones above it, with a gap of 10 units between boxes.
  for (auto it = toasts_.rbegin(); it != toasts_.rend(); ++it) {
    const std::string text = Wrap(*font, it->text, 22, 360);
    const engine::Vec2 size = font->MeasureText(text, 22);
    const float h = size.y + 24, top = bottom - h;
    batch.DrawRect({w / 2 - size.x / 2 - 20, top, size.x + 40, h}, kInk.WithAlpha(0.88f));
    batch.DrawText(*font, text, {w / 2, top + 12}, Style(22, kWhite));
    bottom = top - 10;
  }

  batch.End();
  batch.Begin(engine::Vec2(pixels), pixels);
}
