/*
 * Turns a font file into a signed distance field atlas and answers glyph, kerning and text size
 * queries from it. Load rasterises a fixed set of codepoints, turns each into a distance field,
 * packs them into one texture and fills in the metrics. Serialize writes that result and
 * Deserialize restores it, so a later start can skip the rasterising; LoadDefault tries the stored
 * form first for each installed candidate. Metrics are kept in pixels at the base size, and
 * queries scale them by size / baseSize_. Both ways of loading keep the raw font data in memory,
 * because Kerning reads it.
 */
#include "engine/render/SdfFont.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/BakedData.h"
#include "engine/core/Log.h"

namespace engine {

// stbtt_fontinfo keeps a pointer into the font data instead of a copy, so both live in one object.
// `data` must not be resized, replaced or freed once `info` has been initialised from it.
struct SdfFont::StbFont {
  std::vector<uint8_t> data;
  stbtt_fontinfo info{};
};

namespace {

// Printable ASCII, the upper half of Latin-1 and a few typographic marks and symbols. 0xFFFD is
// included because DecodeUtf8 emits it for malformed input. The list is not among the things
// Deserialize matches a stored atlas by, so a change here needs a new kBakedVersion.
std::vector<uint32_t> BakedCodepoints() {
  std::vector<uint32_t> cps;
  for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
  for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u, 0x2192u,
                     0x2605u, 0x2713u, 0xFFFDu})
    cps.push_back(c);
  return cps;
}

// The whole file; false when it cannot be read.
bool ReadAll(const std::string& path, std::vector<uint8_t>& out) {
  // Opening at the end makes tellg the file size. An empty file still counts as read, which is why
  // callers check the size themselves.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  out.resize(static_cast<size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

// Squared distance transform of one row or column (Felzenszwalb and Huttenlocher).
void Edt1d(const float* f, int n, float* d, int* v, float* z) {
  // Builds the lower envelope of the parabolas (x - q)² + f[q]: v holds the positions of those on
  // the envelope, and z[k] to z[k + 1] is the range where parabola k is lowest. z therefore needs
  // n + 1 entries, the other arrays n.
  int k = 0;
  v[0] = 0;
  z[0] = -1e20f;
  z[1] = 1e20f;
  for (int q = 1; q < n; ++q) {
    float s = ((f[q] + static_cast<float>(q * q)) - (f[v[k]] + static_cast<float>(v[k] * v[k]))) /
              static_cast<float>(2 * q - 2 * v[k]);
    // The new parabola hides the last one when they cross at or before the start of its range. k
    // cannot fall below 0: with inputs from 0 to about 1e20, the lowest crossing is -1e20 / 2 =
    // -5e19, still above z[0].
    while (s <= z[k]) {
      --k;
      s = ((f[q] + static_cast<float>(q * q)) - (f[v[k]] + static_cast<float>(v[k] * v[k]))) /
          static_cast<float>(2 * q - 2 * v[k]);
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = 1e20f;
  }
  // Second sweep: q only grows, so k moves forward through the envelope and the whole pass stays
  // linear in n.
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < static_cast<float>(q)) ++k;
    d[q] = static_cast<float>((q - v[k]) * (q - v[k])) + f[v[k]];
  }
}

// Squared distance of every cell to the nearest cell where `feature` is true.
std::vector<float> Edt2d(const std::vector<uint8_t>& feature, int w, int h) {
  std::vector<float> grid(static_cast<size_t>(w * h));
  // 1e20 stands for "no feature here". If no cell has the feature, the value survives both passes.
  for (size_t i = 0; i < grid.size(); ++i) grid[i] = feature[i] ? 0.0f : 1e20f;
  // One set of scratch buffers serves columns and rows, so it is sized for the longer side.
  const int n = std::max(w, h);
  std::vector<float> f(static_cast<size_t>(n)), d(static_cast<size_t>(n)), z(static_cast<size_t>(n + 1));
  std::vector<int> v(static_cast<size_t>(n));
  // Squared distance separates by axis: the columns give the vertical part, and the row pass below
  // takes those results as its input and adds the horizontal part.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) f[static_cast<size_t>(y)] = grid[static_cast<size_t>(y * w + x)];
    Edt1d(f.data(), h, d.data(), v.data(), z.data());
    for (int y = 0; y < h; ++y) grid[static_cast<size_t>(y * w + x)] = d[static_cast<size_t>(y)];
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) f[static_cast<size_t>(x)] = grid[static_cast<size_t>(y * w + x)];
    Edt1d(f.data(), w, d.data(), v.data(), z.data());
    for (int x = 0; x < w; ++x) grid[static_cast<size_t>(y * w + x)] = d[static_cast<size_t>(x)];
  }
  return grid;
}

// A glyph's distance field: rasterised at twice the size (stb_truetype flattens quadratic and
// cubic outlines alike), distance-transformed, then averaged down. 128 is the edge, larger inside,
// `padding` pixels of distance span 128 levels. Empty for glyphs without ink.
std::vector<uint8_t> GlyphSdf(const stbtt_fontinfo& font, int glyph, float scale, int padding, int* w, int* h,
                              int* xoff, int* yoff) {
  constexpr int k = 2;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&font, glyph, scale * k, scale * k, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0) return {};
  // Integer division rounds toward zero, which would cut off ink left of or above the origin. This
  // rounds down: floorDiv(-3, 2) is -2, not -1.
  auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  // The output box is the ink box rounded outward to whole output pixels, plus padding on each
  // side. With x0 = -3, x1 = 9 and padding 6, lowX is -2 - 6 = -8 and lowW is 5 + 6 + 8 = 19.
  const int lowX = floorDiv(x0, k) - padding, lowY = floorDiv(y0, k) - padding;
  const int lowW = floorDiv(x1 + k - 1, k) + padding - lowX, lowH = floorDiv(y1 + k - 1, k) + padding - lowY;
  const int W = lowW * k, H = lowH * k;
  std::vector<uint8_t> coverage(static_cast<size_t>(W * H), 0);
  // Position of the ink inside the padded high-resolution bitmap; in the example above, ox = -3 +
  // 16 = 13. The stride passed below is W, so the rows land in the larger buffer.
  const int ox = x0 - lowX * k, oy = y0 - lowY * k;
  stbtt_MakeGlyphBitmap(&font, &coverage[static_cast<size_t>(oy * W + ox)], x1 - x0, y1 - y0, W, scale * k, scale * k,
                        glyph);
  std::vector<uint8_t> inside(coverage.size()), outside(coverage.size());
  for (size_t i = 0; i < coverage.size(); ++i) {
    inside[i] = coverage[i] >= 128;
    outside[i] = !inside[i];
  }
  // Two transforms are needed because each gives zero on its own side of the edge: toInside serves
  // the samples outside the shape, toOutside those inside.
  const std::vector<float> toInside = Edt2d(inside, W, H), toOutside = Edt2d(outside, W, H);
  std::vector<uint8_t> out(static_cast<size_t>(lowW * lowH));
  const float perPixel = 128.0f / static_cast<float>(padding);
  for (int y = 0; y < lowH; ++y)
    for (int x = 0; x < lowW; ++x) {
      float sum = 0.0f;
      for (int sy = 0; sy < k; ++sy)
        for (int sx = 0; sx < k; ++sx) {
          // The edge runs between two sample centres, so half a sample is taken off each distance.
          // Neighbours across an edge then get 0.5 and -0.5 instead of 1 and -1.
          const size_t i = static_cast<size_t>((y * k + sy) * W + x * k + sx);
          // Signed distance in high-resolution pixels: positive outside, negative inside.
          sum += inside[i] ? -(std::sqrt(toOutside[i]) - 0.5f) : (std::sqrt(toInside[i]) - 0.5f);
        }
      const float dist = sum / (k * k) / k;  // in output pixels
      // With padding 6 a pixel of distance is worth about 21.3 levels: 3 pixels outside gives 64,
      // 6 pixels outside gives 0, and 6 pixels inside would give 256 and is clamped to 255.
      out[static_cast<size_t>(y * lowW + x)] = static_cast<uint8_t>(std::clamp(128.0f - dist * perPixel, 0.0f, 255.0f));
    }
  *w = lowW;
  *h = lowH;
  *xoff = lowX;
  *yoff = lowY;
  return out;
}

}  // namespace

// In order of preference. The last entry is also the fallback for the ones before it.
const std::vector<std::string>& SdfFont::DefaultPaths() {
  static const std::vector<std::string> paths = {"/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf",
                                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
  return paths;
}

// One candidate of the interface font: the font, its fallback and the stamps of both files.
struct SdfFont::Choice {
  std::string path, fallback;
  std::vector<BakedData::Source> sources;
  // The 48 in the name is written out and has to follow kDefaultSize, or atlases of different
  // sizes would share a file name.
  std::string BakedName() const { return std::filesystem::path(path).stem().string() + "-48.sdf"; }
};

namespace {
constexpr std::string_view kBakedKind = "sdf-font";
// Serialize and Deserialize both pass this number. Raise it when the stored layout or the way
// glyphs are baked changes, so that older files are not taken for current ones.
constexpr uint32_t kBakedVersion = 1;
constexpr float kDefaultSize = 48.0f;
}  // namespace

std::vector<SdfFont::Choice> SdfFont::DefaultChoices() {
  std::vector<Choice> choices;
  const std::string& last = DefaultPaths().back();
  for (const std::string& p : DefaultPaths()) {
    Choice c;
    c.path = p;
    c.fallback = p == last ? std::string() : last;
    auto main = BakedData::Source::Of(p);
    // A font that is not installed is no candidate, so the result may be empty.
    if (!main) continue;
    c.sources.push_back(*main);
    // A missing fallback is part of the stamp too: installing it later makes the font bake again.
    if (!c.fallback.empty())
      c.sources.push_back(BakedData::Source::Of(c.fallback).value_or(BakedData::Source{c.fallback}));
    choices.push_back(std::move(c));
  }
  return choices;
}

// Loaded on the first call and shared from then on. A failed load is remembered too: the null
// result is returned again without another try.
std::shared_ptr<SdfFont> SdfFont::Default() {
  static std::shared_ptr<SdfFont> font = LoadDefault();
  return font;
}

std::shared_ptr<SdfFont> SdfFont::LoadDefault() {
  std::string errors;
  for (const Choice& c : DefaultChoices()) {
    // The stored atlas must match the stamps in the choice; a null result leads on to a full bake
    // of the same font.
    if (auto f = Deserialize(c)) return f;
    std::string error;
    if (auto f = Load(c.path, kDefaultSize, &error, c.fallback)) {
      const auto cache = BakedData::CacheDir();
      // Failing to store the atlas only costs another bake at the next start, so the font is
      // returned either way.
      if (BakedData::Write(cache, c.BakedName(), f->Serialize(c), &error))
        Log::Info("interface font baked at start (no baked atlas matched its files), kept in " +
                  (cache / c.BakedName()).string());
      else
        Log::Warn("interface font baked at start and not kept: " + error);
      return f;
    }
    errors += error + "; ";
  }
  Log::Error("no interface font could be loaded: " + (errors.empty() ? std::string("none installed") : errors));
  return nullptr;
}

// Bakes the first candidate that loads without looking for a stored atlas. A write failure ends
// the call with false; later candidates are tried only when a font fails to load.
bool SdfFont::BakeDefault(const std::filesystem::path& dir, std::string* error) {
  std::string errors;
  for (const Choice& c : DefaultChoices()) {
    std::string why;
    if (auto f = Load(c.path, kDefaultSize, &why, c.fallback))
      return BakedData::Write(dir, c.BakedName(), f->Serialize(c), error);
    errors += why + "; ";
  }
  if (error) *error = "no interface font could be loaded: " + (errors.empty() ? std::string("none installed") : errors);
  return false;
}

// The order and types of these writes are the file format, and Deserialize reads them back in the
// same sequence. Both must change together.
std::vector<uint8_t> SdfFont::Serialize(const Choice& choice) const {
  BakedData::Writer w(kBakedKind, kBakedVersion, choice.sources);
  w.Put(baseSize_);
  w.Put(scale_);
  w.Put(spread_);
  w.Put(ascent_);
  w.Put(descent_);
  w.Put(lineHeight_);
  w.Put(static_cast<uint32_t>(bakeOrder_.size()));
  // bakeOrder_ gives the glyphs a fixed order in the file. Each codepoint in it must have an entry
  // in glyphs_, as at() throws otherwise.
  for (uint32_t cp : bakeOrder_) w.Put(glyphs_.at(cp));
  w.Put(fallback_);
  w.Put(static_cast<int32_t>(atlas_->Width()));
  w.Put(static_cast<int32_t>(atlas_->Height()));
  w.PutBytes(atlas_->Pixels().data(), atlas_->Pixels().size());
  return std::move(w).Finish();
}

std::shared_ptr<SdfFont> SdfFont::Deserialize(const Choice& choice) {
  auto r = BakedData::Find(choice.BakedName(), kBakedKind, kBakedVersion, choice.sources);
  if (!r) return nullptr;
  std::shared_ptr<SdfFont> font(new SdfFont());
  font->path_ = choice.path;
  uint32_t count = 0;
  r->Get(font->baseSize_);
  r->Get(font->scale_);
  r->Get(font->spread_);
  r->Get(font->ascent_);
  r->Get(font->descent_);
  r->Get(font->lineHeight_);
  r->Get(count);
  // Bounds the count before the loop, so a damaged file cannot make it run on for billions of
  // entries.
  if (!r->Ok() || count > 1u << 16) return nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    Glyph g;
    if (!r->Get(g)) return nullptr;
    font->bakeOrder_.push_back(g.codepoint);
    font->glyphs_[g.codepoint] = g;
  }
  int32_t width = 0, height = 0;
  r->Get(font->fallback_);
  r->Get(width);
  r->Get(height);
  // The size is checked before the texture is created, since the allocation depends on it.
  if (!r->Ok() || width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
  auto atlas = std::make_shared<Texture>(width, height, TextureFormat::R8);
  // Bytes left over after the pixels mean the data does not have the expected layout, so they
  // reject the file just as missing bytes do.
  if (!r->GetBytes(atlas->Pixels().data(), atlas->Pixels().size()) || !r->AtEnd()) return nullptr;
  atlas->wrap = TextureWrap::Clamp;
  atlas->filter = TextureFilter::Bilinear;
  atlas->name = "SDF " + choice.path;
  atlas->Apply();
  font->atlas_ = atlas;
  if (!font->LoadKerning(choice.path)) return nullptr;
  return font;
}

// Kerning is read from the font itself, as for a font baked at start.
bool SdfFont::LoadKerning(const std::string& path) {
  auto stb = std::make_shared<StbFont>();
  // stb_truetype is given no data length, so files too short for a header are turned away before
  // it reads them.
  if (!ReadAll(path, stb->data) || stb->data.size() < 12) return false;
  const int offset = stbtt_GetFontOffsetForIndex(stb->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&stb->info, stb->data.data(), offset)) return false;
  font_ = stb;
  return true;
}

std::shared_ptr<SdfFont> SdfFont::Load(const std::string& path, float basePixelSize, std::string* error,
                                       const std::string& fallbackPath) {
  auto fail = [&](const std::string& text) {
    if (error) *error = "font " + path + ": " + text;
    return std::shared_ptr<SdfFont>();
  };
  auto stb = std::make_shared<StbFont>();
  if (!ReadAll(path, stb->data)) return fail("cannot be opened");
  if (stb->data.size() < 12) return fail("is not a font file");
  const int offset = stbtt_GetFontOffsetForIndex(stb->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&stb->info, stb->data.data(), offset))
    return fail("is not a font stb_truetype reads");

  std::shared_ptr<SdfFont> font(new SdfFont());
  font->path_ = path;
  font->font_ = stb;
  font->baseSize_ = std::max(8.0f, basePixelSize);
  // The distance range grows with the base size: 48 gives a spread of 6 pixels. It also becomes
  // the padding around each glyph.
  font->spread_ = std::max(2.0f, font->baseSize_ / 8.0f);
  font->scale_ = stbtt_ScaleForMappingEmToPixels(&stb->info, font->baseSize_);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&stb->info, &ascent, &descent, &gap);
  font->ascent_ = static_cast<float>(ascent) * font->scale_;
  font->descent_ = static_cast<float>(descent) * font->scale_;
  // Descent is normally negative, so subtracting it adds the part below the baseline: 800 - (-200)
  // + 0 makes 1000 font units.
  font->lineHeight_ = static_cast<float>(ascent - descent + gap) * font->scale_;

  struct Bitmap {
    uint32_t cp;
    int w, h;
    std::vector<uint8_t> pixels;
    int x = 0, y = 0;
  };
  std::vector<Bitmap> bitmaps;
  const int padding = static_cast<int>(font->spread_);
  // Symbols the font lacks, from the fallback at the same em size.
  std::shared_ptr<StbFont> second;
  float secondScale = 0.0f;
  if (!fallbackPath.empty()) {
    auto candidate = std::make_shared<StbFont>();
    // An unreadable fallback is not an error. `second` stays null and the main font is used alone.
    if (!ReadAll(fallbackPath, candidate->data)) candidate->data.clear();
    const int at = candidate->data.size() >= 12 ? stbtt_GetFontOffsetForIndex(candidate->data.data(), 0) : -1;
    if (at >= 0 && stbtt_InitFont(&candidate->info, candidate->data.data(), at)) {
      second = candidate;
      secondScale = stbtt_ScaleForMappingEmToPixels(&second->info, font->baseSize_);
    }
  }
  for (uint32_t cp : BakedCodepoints()) {
    const stbtt_fontinfo* source = &stb->info;
    float scale = font->scale_;
    int glyph = stbtt_FindGlyphIndex(source, static_cast<int>(cp));
    // Index 0 means the font has no such glyph. The scale switches with the source, because the
    // two fonts may divide the em into different numbers of units.
    if (glyph == 0 && cp != ' ' && second) {
      source = &second->info;
      scale = secondScale;
      glyph = stbtt_FindGlyphIndex(source, static_cast<int>(cp));
    }
    // Codepoints found in neither font are left out, and GetGlyph answers them with fallback_. The
    // space is kept regardless, since text needs its advance.
    if (glyph == 0 && cp != ' ') continue;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(source, glyph, &adv, &lsb);
    Glyph g;
    g.codepoint = cp;
    g.advance = static_cast<float>(adv) * scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    std::vector<uint8_t> sdf = GlyphSdf(*source, glyph, scale, padding, &w, &h, &xoff, &yoff);
    // A glyph without ink gets no room in the atlas but still keeps its advance below.
    if (!sdf.empty()) {
      g.offset = Vec2(static_cast<float>(xoff), static_cast<float>(yoff));
      g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
      bitmaps.push_back({cp, w, h, std::move(sdf)});
    }
    font->glyphs_[cp] = g;
    font->bakeOrder_.push_back(cp);
  }
  if (font->glyphs_.size() < 10) return fail("has almost no glyphs for Latin text");

  // Shelf packing, tallest first.
  const int atlasWidth = 1024;
  std::vector<Bitmap*> order;
  // These pointers go into `bitmaps`, which must not grow from here on. Sorting them leaves the
  // bitmaps where they are.
  for (Bitmap& b : bitmaps) order.push_back(&b);
  std::sort(order.begin(), order.end(), [](const Bitmap* a, const Bitmap* b) { return a->h > b->h; });
  // One empty pixel is kept around each glyph so that bilinear filtering does not pick up a
  // neighbour.
  int x = 1, y = 1, shelf = 0;
  for (Bitmap* b : order) {
    // Starts a new shelf when the glyph and its gap do not fit: at x = 1000 a width of 30 needs
    // 1031 of 1024. The next shelf begins one pixel below the tallest glyph of this one.
    if (x + b->w + 1 > atlasWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    b->x = x;
    b->y = y;
    x += b->w + 1;
    shelf = std::max(shelf, b->h);
  }
  // Doubles until the last shelf and its gap fit: 300 rows needed gives 512. The height must be
  // final before the texture coordinates are divided by it.
  int atlasHeight = 64;
  while (atlasHeight < y + shelf + 1) atlasHeight *= 2;
  auto atlas = std::make_shared<Texture>(atlasWidth, atlasHeight, TextureFormat::R8);
  std::fill(atlas->Pixels().begin(), atlas->Pixels().end(), 0);
  for (const Bitmap& b : bitmaps) {
    for (int row = 0; row < b.h; ++row)
      std::copy_n(&b.pixels[static_cast<size_t>(row * b.w)], b.w,
                  &atlas->Pixels()[static_cast<size_t>((b.y + row) * atlasWidth + b.x)]);
    Glyph& g = font->glyphs_[b.cp];
    g.uv = Vec4(static_cast<float>(b.x) / atlasWidth, static_cast<float>(b.y) / atlasHeight,
                static_cast<float>(b.x + b.w) / atlasWidth, static_cast<float>(b.y + b.h) / atlasHeight);
  }
  atlas->wrap = TextureWrap::Clamp;
  atlas->filter = TextureFilter::Bilinear;
  atlas->name = "SDF " + path;
  atlas->Apply();
  font->atlas_ = atlas;
  auto q = font->glyphs_.find('?');
  // The check for at least 10 glyphs above guarantees that begin() is valid here.
  font->fallback_ = q != font->glyphs_.end() ? q->second : font->glyphs_.begin()->second;
  return font;
}

const SdfFont::Glyph& SdfFont::GetGlyph(uint32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  return it != glyphs_.end() ? it->second : fallback_;
}

float SdfFont::Kerning(uint32_t left, uint32_t right, float size) const {
  if (!font_) return 0.0f;
  const int k = stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(left), static_cast<int>(right));
  // Font units become pixels at the base size, then at the requested one: -50 units at scale 0.048
  // is -2.4 pixels at 48 and -1.2 at 24.
  return static_cast<float>(k) * scale_ * size / baseSize_;
}

std::vector<uint32_t> SdfFont::DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The leading byte gives the sequence length; 0 marks a stray continuation byte or an invalid
    // lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so decoding resumes at the next possible start. A text cut off
      // after E2 82 gives two replacement characters.
      ++i;
      continue;
    }
    // Keeps the payload bits of the leading byte, and each following byte adds six: E2 82 AC goes
    // 0x2, 0x82, 0x20AC.
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

Vec2 SdfFont::MeasureText(std::string_view utf8, float size) const {
  const float s = size / baseSize_;
  float width = 0.0f, line = 0.0f;
  // Counting starts at one, so empty text measures zero wide and one line high, and a trailing
  // line break adds a line.
  int lines = 1;
  uint32_t prev = 0;
  for (uint32_t cp : DecodeUtf8(utf8)) {
    if (cp == '\n') {
      width = std::max(width, line);
      line = 0.0f;
      ++lines;
      // Clearing prev keeps the last character of one line from being kerned against the first of
      // the next.
      prev = 0;
      continue;
    }
    if (prev) line += Kerning(prev, cp, size);
    line += GetGlyph(cp).advance * s;
    prev = cp;
  }
  // The last line has no line break to close it, so it is compared here.
  width = std::max(width, line);
  return Vec2(width, LineHeight(size) * static_cast<float>(lines));
}

}  // namespace engine
