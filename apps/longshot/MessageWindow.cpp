/*
 * Runs a frame loop of its own that shows a title and a text through a renderer overlay. The
 * overlay's callback wraps and places the lines anew whenever it is drawn, so the layout follows a
 * resized window. It captures the function's locals by reference and must therefore be removed
 * before the function returns. Input is pumped before each frame and tested after it.
 */
#include "apps/longshot/MessageWindow.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdfFont.h"
#include "engine/render/SpriteBatch.h"
#include "engine/scene/Runtime.h"

namespace {

constexpr engine::Color kBackground = engine::Color::Hex(0x1D2939);
constexpr engine::Color kTitle = engine::Color::Hex(0xFFC93C);
constexpr engine::Color kText = engine::Color::White();
constexpr engine::Color kHint = engine::Color::Hex(0x9AA4B0);
// Layout in the virtual 800-high space.
constexpr float kMargin = 36.0f;
constexpr float kTitleY = 250.0f, kTitleSize = 32.0f;
constexpr float kTextY = 330.0f, kTextSize = 24.0f, kLineHeight = 32.0f;
constexpr float kHintSize = 20.0f;

// Breaks text into lines no wider than `width`, at spaces where it can.
std::vector<std::string> Wrap(const engine::SdfFont& font, const std::string& text, float size, float width) {
  std::vector<std::string> lines;
  std::string line;
  size_t i = 0;
  // The bound includes the end of the text, so empty text still passes once and gives one empty
  // line.
  while (i <= text.size()) {
    size_t next = text.find(' ', i);
    if (next == std::string::npos) next = text.size();
    const std::string word = text.substr(i, next - i);
    i = next + 1;
    const std::string candidate = line.empty() ? word : line + " " + word;
    // A word that is too wide by itself stays whole on its own line: the test for an empty line
    // keeps it from pushing a blank line first.
    if (!line.empty() && font.MeasureText(candidate, size).x > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
  }
  lines.push_back(line);
  return lines;
}

}  // namespace

bool ShowMessageWindow(engine::Runtime& runtime, engine::Window& window, engine::Renderer& renderer,
                       const std::string& title, const std::string& text, long long frameLimit,
                       const std::string& screenshot) {
  // The message as a sentence of its own.
  std::string sentence = text;
  // Only ASCII letters change, 32 being the distance between the cases: 'g' (103) becomes 'G'
  // (71).
  if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z') sentence[0] = static_cast<char>(sentence[0] - 32);
  if (!sentence.empty() && sentence.back() != '.') sentence += '.';
  const int overlay = renderer.AddOverlay([&](engine::OverlayContext& context) {
    const std::shared_ptr<engine::SdfFont> font = engine::SdfFont::Default();
    if (!font || context.pixels.x <= 0 || context.pixels.y <= 0) return;
    // The height is fixed at 800 and the width follows the window's shape: 1280 by 720 pixels
    // gives about 1422.
    const float w = 800.0f * static_cast<float>(context.pixels.x) / static_cast<float>(context.pixels.y);
    engine::SpriteBatch& batch = context.batch;
    // The batch arrives already begun. It is closed to switch to the virtual space and begun again
    // in pixels at the end, so whatever draws next finds it open.
    batch.End();
    batch.Begin(engine::Vec2(w, 800.0f), context.pixels);
    batch.DrawRect({0, 0, w, 800}, kBackground);
    engine::TextStyle style;
    style.align = engine::TextAlign::Center;
    style.size = kTitleSize;
    style.color = kTitle;
    float y = kTitleY;
    for (const std::string& line : Wrap(*font, title, kTitleSize, w - 2 * kMargin)) {
      batch.DrawText(*font, line, {w / 2, y}, style);
      y += kTitleSize * 1.25f;
    }
    style.size = kTextSize;
    style.color = kText;
    // A title of one line ends at 290, and 290 + 32 is under 330, so the text starts at 330. A
    // title of two lines ends at 330 and pushes the text down to 362.
    y = std::max(y + kLineHeight, kTextY);
    for (const std::string& line : Wrap(*font, sentence, kTextSize, w - 2 * kMargin)) {
      batch.DrawText(*font, line, {w / 2, y}, style);
      y += kLineHeight;
    }
    style.size = kHintSize;
    style.color = kHint;
    batch.DrawText(*font, "Click or press Esc to close.", {w / 2, y + kLineHeight}, style);
    batch.End();
    batch.Begin(engine::Vec2(context.pixels), context.pixels);
  });
  engine::Input& input = runtime.GetInput();
  for (long long frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
    window.PumpEvents(input);
    runtime.Frame(1.0f / 60.0f);
    window.SwapBuffers();
    if (input.QuitRequested() || input.GetPointerDown() || input.GetBackDown() || engine::QuitSignals::Received())
      break;
  }
  // The picture is taken while the overlay is still installed.
  const bool saved = screenshot.empty() || renderer.SaveScreenshot(screenshot);
  renderer.RemoveOverlay(overlay);
  return saved;
}
