// Draws the desktop host's overlays with the simplest means GL has: scissored clears. Each
// rectangle is one clear; text is a 5x7 block font whose lit cells are small rectangles. This needs
// no shader, texture or font file, so it works over whatever the game's renderer left bound.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "host/DesktopHost.h"

namespace {

// One character's picture, top row first, with '#' for a lit cell. Text reads exactly five columns
// of each of the seven rows, so every row string must have five characters.
struct Glyph {
  char c;
  std::array<const char*, 7> rows;
};

// Upper-case letters, digits and a little punctuation; lower case draws as upper case.
constexpr Glyph kFont[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {',', {"     ", "     ", "     ", "     ", " ##  ", "  #  ", " #   "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'\'', {"  #  ", "  #  ", " #   ", "     ", "     ", "     ", "     "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
    {'_', {"     ", "     ", "     ", "     ", "     ", "     ", "#####"}},
};

// Searches the table from the start and returns a pointer into it, or null for a character it
// lacks, such as the space. The cast to unsigned char is needed because toupper is undefined for
// negative values other than EOF.
const Glyph* FindGlyph(char c) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : kFont)
    if (g.c == upper) return &g;
  return nullptr;
}

struct Colour {
  float r, g, b;
};
// Splits 0xRRGGBB into channels from 0 to 1: 0xFF8A1F gives 1.0, about 0.541 and about 0.122. Bits
// above the lowest 24 are ignored.
Colour Hex(unsigned rgb) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f};
}

// The few GL entry points the overlays need, looked up once a context is current.
struct Gl {
  using Enable = void (*)(unsigned int);
  using Scissor = void (*)(int, int, int, int);
  using ClearColor = void (*)(float, float, float, float);
  using Clear = void (*)(unsigned int);
  using IsEnabled = unsigned char (*)(unsigned int);
  using GetFloatv = void (*)(unsigned int, float*);
  using GetIntegerv = void (*)(unsigned int, int*);
  Enable enable = nullptr, disable = nullptr;
  Scissor scissor = nullptr;
  ClearColor clearColor = nullptr;
  Clear clear = nullptr;
  IsEnabled isEnabled = nullptr;
  GetFloatv getFloatv = nullptr;
  GetIntegerv getIntegerv = nullptr;
  // Needs a current GL context. It reports success only when all the pointers were found, so after
  // a true result none of them has to be tested before a call.
  bool Load() {
    enable = reinterpret_cast<Enable>(SDL_GL_GetProcAddress("glEnable"));
    disable = reinterpret_cast<Enable>(SDL_GL_GetProcAddress("glDisable"));
    scissor = reinterpret_cast<Scissor>(SDL_GL_GetProcAddress("glScissor"));
    clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
    clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
    isEnabled = reinterpret_cast<IsEnabled>(SDL_GL_GetProcAddress("glIsEnabled"));
    getFloatv = reinterpret_cast<GetFloatv>(SDL_GL_GetProcAddress("glGetFloatv"));
    getIntegerv = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
    return enable && disable && scissor && clearColor && clear && isEnabled && getFloatv && getIntegerv;
  }
};

constexpr unsigned int kScissorTest = 0x0C11, kColorBufferBit = 0x4000, kColorClearValue = 0x0C22;

// Paints rectangles and text in virtual units (height 800, origin top left) onto the window.
class Painter {
 public:
  // The scale is pixels per virtual unit, so a window of 960 by 1600 pixels has scale 2 and a
  // virtual width of 480. Only the height fixes the scale; a wider window gets more virtual width
  // instead of larger drawing. The height must be above 0, as the width is divided by the scale.
  Painter(const Gl& gl, int pixelWidth, int pixelHeight)
      : gl_(gl), height_(pixelHeight), scale_(pixelHeight / 800.0f), virtualWidth_(pixelWidth / scale_) {}
  float VirtualWidth() const { return virtualWidth_; }

  void Fill(float x, float y, float w, float h, Colour c) {
    // Both edges are converted to pixels and then subtracted, instead of converting the width, so
    // neighbouring rectangles meet without a gap. At scale 0.75, cells of 2 units at x 10 and 12
    // cover pixels 7 to 8 and pixel 9. The minimum of 1 keeps thin shapes visible in small
    // windows.
    const int px = static_cast<int>(x * scale_), pw = std::max(1, static_cast<int>((x + w) * scale_) - px);
    const int top = static_cast<int>(y * scale_), ph = std::max(1, static_cast<int>((y + h) * scale_) - top);
    // GL counts the scissor box from the bottom edge, the virtual units from the top. In a window
    // 600 pixels high, a bar at y 0 with height 96 becomes 72 pixels high and starts at 528.
    gl_.scissor(px, height_ - top - ph, pw, ph);
    gl_.clearColor(c.r, c.g, c.b, 1.0f);
    gl_.clear(kColorBufferBit);
  }
  // Text with cells of `cell` units; returns its width.
  static float TextWidth(std::string_view text, float cell) { return text.size() * 6.0f * cell - cell; }
  // Takes the top left corner of the first character; the letters are 7 cells high. A character
  // without a glyph draws nothing but still takes its place, which is how spaces work.
  void Text(std::string_view text, float x, float y, float cell, Colour c) {
    for (char ch : text) {
      if (const Glyph* g = FindGlyph(ch)) {
        for (int row = 0; row < 7; ++row) {
          const char* bits = g->rows[row];
          // Runs of lit cells in a row become one rectangle.
          for (int col = 0; col < 5;) {
            if (bits[col] != '#') {
              ++col;
              continue;
            }
            // The row " ### " gives one rectangle three cells wide starting at column 1, and "#
            // #" gives two of one cell, so far fewer clears are issued than there are lit cells.
            int end = col;
            while (end < 5 && bits[end] == '#') ++end;
            Fill(x + col * cell, y + row * cell, (end - col) * cell, cell, c);
            col = end;
          }
        }
      }
      // Five columns of the glyph and one empty column between characters.
      x += 6.0f * cell;
    }
  }
  void TextCentred(std::string_view text, float centreX, float y, float cell, Colour c) {
    // TextWidth leaves out the gap after the last character, so the visible letters are what is
    // centred: "AD" in cells of 2 measures 2 * 6 * 2 - 2 = 22 and starts 11 units left of the
    // centre.
    Text(text, centreX - TextWidth(text, cell) / 2.0f, y, cell, c);
  }

 private:
  // Held by reference, so the table of entry points must outlive the painter.
  const Gl& gl_;
  int height_;
  // Declared before virtualWidth_ because members are initialised in this order and the width is
  // computed from the scale.
  float scale_;
  float virtualWidth_;
};

// Breaks text into lines of at most `width` characters, at spaces where it can.
std::vector<std::string> Wrap(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t next = text.find(' ', i);
    if (next == std::string::npos) next = text.size();
    std::string word = text.substr(i, next - i);
    i = next + 1;
    // A word longer than a line is cut up: with width 30, a word of 70 characters fills two lines
    // and its last 10 begin the next. The width must be above 0, or the word would never get
    // shorter.
    while (word.size() > width) {
      if (!line.empty()) lines.push_back(std::move(line)), line.clear();
      lines.push_back(word.substr(0, width));
      word = word.substr(width);
    }
    // The 1 is the joining space: at width 30, a line of 20 takes a word of 9 but not one of 10.
    // The clear is needed because a moved-from string has no guaranteed content.
    if (!line.empty() && line.size() + 1 + word.size() > width) lines.push_back(std::move(line)), line.clear();
    line += (line.empty() ? "" : " ") + word;
  }
  // The last line is still pending here. An empty text, or one of spaces alone, yields no lines.
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

// Paints the overlays over the finished frame in the current GL context, so it has to run after
// the game's own drawing. Each clear is opaque and hides what lies beneath, which makes the order
// of the blocks the stacking order: banner, splash or advert, then toasts on top.
void DesktopHost::Render() {
  if (settings_.headless || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window || !SDL_GL_GetCurrentContext()) return;
  const bool advert = advert_.kind != AdvertKind::None;
  if (!advert && !splashVisible_ && !BannerVisible() && toasts_.empty()) return;
  // The lookup runs once, on the first call that has something to draw and a current context. Its
  // result is kept, so a failed lookup turns the overlays off for the rest of the process.
  static Gl gl;
  static const bool loaded = gl.Load();
  if (!loaded) return;

  int width = 0, height = 0;
  // The drawable size is in pixels, as the scissor box is; on high-density displays it can differ
  // from the window's size.
  SDL_GL_GetDrawableSize(window, &width, &height);
  // A height of 0 would make the painter divide by a zero scale.
  if (width <= 0 || height <= 0) return;

  // Leave the GL state as the renderer had it.
  const bool scissorWasOn = gl.isEnabled(kScissorTest);
  float clear[4] = {0, 0, 0, 0};
  int box[4] = {0, 0, 0, 0};
  // The clear colour and the scissor box have to be read before the first Fill, which overwrites
  // both.
  gl.getFloatv(kColorClearValue, clear);
  gl.getIntegerv(kScissorTest + 1, box);  // GL_SCISSOR_BOX
  gl.enable(kScissorTest);

  Painter paint(gl, width, height);
  const float w = paint.VirtualWidth();
  const Colour white = Hex(0xFFFFFF), ink = Hex(0x1D2939), accent = Hex(0xFF8A1F), grey = Hex(0x9AA4B0);

  if (BannerVisible()) {
    const float h = settings_.bannerHeight;
    paint.Fill(0, 800 - h, w, h, Hex(0xF4F4F4));
    paint.Fill(0, 800 - h, w, 2, grey);
    paint.Fill(12, 800 - h + 12, 26, 26, accent);
    paint.Text("AD", 16, 800 - h + 19, 2, white);
    paint.Text("LONGSHOT - KICK IT FURTHER", 50, 800 - h + 18, 2, ink);
  }

  // An advert covers the whole window, so the splash is not painted beneath it.
  if (splashVisible_ && !advert) {
    paint.Fill(0, 0, w, 800, Hex(0x3E9BFF));
    paint.TextCentred("LONGSHOT", w / 2, 330, 7, white);
    paint.Fill(w / 2 - 60, 410, 120, 8, Hex(0xFFC93C));
  }

  if (advert) {
    const bool video = advert_.kind == AdvertKind::Video;
    paint.Fill(0, 0, w, 800, Hex(0x1D2939));
    paint.Fill(0, 0, w, 96, Hex(0x2B3A52));
    paint.Text(video ? "AD - REWARDED VIDEO" : "AD", 20, 40, 3, grey);
    paint.TextCentred(AdvertTitle(), w / 2, 250, 5, white);
    paint.TextCentred("DESKTOP HOST", w / 2, 310, 3, grey);
    const std::string count = std::to_string(CountdownLeft());
    paint.TextCentred(count, w / 2, 380, 16, Hex(0xFFC93C));
    // A bar that empties as the advert runs.
    const double length = video ? settings_.videoLength : settings_.interstitialLength;
    // The clamp keeps the share within 0 to 1 even when the clock has passed the end. With 12 of
    // 30 seconds gone it is 0.4, and the green part is 360 * 0.6 = 216 units wide.
    const float done = static_cast<float>(std::clamp((elapsed_ - advert_.started) / length, 0.0, 1.0));
    paint.Fill(w / 2 - 180, 540, 360, 16, Hex(0x55606E));
    paint.Fill(w / 2 - 180, 540, 360 * (1 - done), 16, Hex(0x38C95A));
    if (video) paint.TextCentred("WATCH TO THE END FOR YOUR REWARD", w / 2, 600, 2, white);
    if (SkipControlActive()) {
      const Rect r = SkipControl(w);
      paint.Fill(r.x, r.y, r.w, r.h, video ? grey : accent);
      const char* label = video ? "SKIP" : "CLOSE";
      // The 21 is the height of the label, 7 rows in cells of 3; a control 45 high leaves 12 units
      // above and below it.
      paint.TextCentred(label, r.x + r.w / 2, r.y + (r.h - 21) / 2, 3, video ? ink : white);
    }
  }

  // The top edge of the first toast; each later toast starts higher up.
  float y = 650;
  for (const Toast& toast : toasts_) {
    // Thirty characters in cells of 2 measure 358 units, which fits the box of 400 with 21 to
    // spare on each side.
    const std::vector<std::string> lines = Wrap(toast.text, 30);
    const float h = 20 + lines.size() * 20.0f;
    // A tall toast is lifted to end 8 units above the reserved strip. With 100 reserved, three
    // lines make a box of 80 that would reach 730, past 700, so it moves up to 612.
    if (y + h > 800 - ReservedBottom()) y = 800 - ReservedBottom() - h - 8;
    paint.Fill(w / 2 - 200, y, 400, h, Hex(0x1D2939));
    // Lines are 14 units high and 20 apart, so starting 13 down leaves the same 13 under the last
    // one: a single line fills its box of 40 as 13 + 14 + 13.
    float line = y + 13;
    for (const std::string& text : lines) {
      paint.TextCentred(text, w / 2, line, 2, white);
      line += 20;
    }
    y -= h + 8;
  }

  // Puts back the saved box and clear colour; the scissor test is switched off only if it was off
  // on entry.
  gl.scissor(box[0], box[1], box[2], box[3]);
  if (!scissorWasOn) gl.disable(kScissorTest);
  gl.clearColor(clear[0], clear[1], clear[2], clear[3]);
}
