/*
 * Fills CPU pixel storage from a colour, raw bytes or an image file, and reads or writes single
 * pixels in it. Load tries baked pixels first, then decodes with stb_image and writes large
 * results back for later loads. Serialize and Load must agree on the baked layout: width, height,
 * then RGBA bytes. Render textures reuse the class without storage, so the pixel accessors handle
 * an empty array.
 */
#include "engine/render/Texture.h"

#include <fmt/format.h>

#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/BakedData.h"
#include "engine/core/Log.h"

namespace engine {

// Sizes below 1 become 1, and every byte starts at 255, which is opaque white. RGBA5551 gets no
// CPU storage.
Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format) {
  if (format_ != TextureFormat::RGBA5551)
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(BytesPerPixel()),
                   255);
}

std::shared_ptr<Texture> Texture::Solid(const Color& color, int size) {
  auto t = std::make_shared<Texture>(size, size);
  // With a size of 0 or less the texture is still 1x1, but this loop does not run and the pixel
  // stays white.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t->SetPixel(x, y, color);
  return t;
}

namespace {

constexpr std::string_view kBakedKind = "image-rgba8";
constexpr uint32_t kBakedVersion = 1;
// Smaller images decode faster than their baked pixels are found.
constexpr int kBakeFromPixels = 256 * 256;

// The name depends on the absolute path alone, not on the image's contents; the source record
// passed beside it describes the file. The hash wraps modulo 2^64 and is padded to 16 hex digits.
std::string BakedName(const std::string& path) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : std::filesystem::absolute(path).string()) h = (h ^ c) * 1099511628211ull;
  return fmt::format("image-{:016x}.rgba", h);
}

std::vector<uint8_t> Serialize(const BakedData::Source& source, int w, int h, const std::vector<uint8_t>& rgba) {
  BakedData::Writer out(kBakedKind, kBakedVersion, {source});
  out.Put(static_cast<int32_t>(w));
  out.Put(static_cast<int32_t>(h));
  out.PutBytes(rgba.data(), rgba.size());
  return std::move(out).Finish();
}

bool Decode(const std::string& path, int& w, int& h, std::vector<uint8_t>& pixels, std::string& why) {
  int channels = 0;
  // The last argument makes stb_image return four channels whatever the file holds, so the copy
  // below can rely on w * h * 4 bytes.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    why = "cannot read image " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?");
    return false;
  }
  pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error) {
  // Without a source record the cache is neither read nor written, but decoding is still tried.
  const auto source = BakedData::Source::Of(path);
  const std::string baked = source ? BakedName(path) : std::string();
  if (source) {
    if (auto r = BakedData::Find(baked, kBakedKind, kBakedVersion, {*source})) {
      int32_t w = 0, h = 0;
      r->Get(w);
      r->Get(h);
      // The size is checked before anything is allocated; the largest one accepted takes 1 GiB.
      // The byte count must then match exactly, and any mismatch falls through to a fresh decode.
      if (r->Ok() && w > 0 && h > 0 && w <= 16384 && h <= 16384) {
        auto t = std::make_shared<Texture>(w, h);
        if (r->GetBytes(t->pixels_.data(), t->pixels_.size()) && r->AtEnd()) {
          t->name = path;
          return t;
        }
      }
    }
  }
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;
  std::string why;
  if (!Decode(path, w, h, pixels, why)) {
    if (error) *error = why;
    Log::Warn(why);
    return nullptr;
  }
  // An image of 256x256 is kept, one of 255x257 is a pixel short. This must come before
  // FromPixels, which takes the pixels by move. A failed write is only logged, since the decoded
  // image is still usable.
  if (source && w * h >= kBakeFromPixels &&
      !BakedData::Write(BakedData::CacheDir(), baked, Serialize(*source, w, h, pixels), &why))
    Log::Warn("decoded image not kept: " + why);
  auto t = FromPixels(w, h, std::move(pixels));
  t->name = path;
  return t;
}

bool Texture::BakeImage(const std::string& path, const std::filesystem::path& dir, std::string* error) {
  const auto source = BakedData::Source::Of(path);
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;
  std::string why;
  if (!source || !Decode(path, w, h, pixels, why)) {
    // `why` is still empty when the source is missing, because Decode was never called.
    if (error) *error = source ? why : "cannot read image " + path;
    return false;
  }
  // No size threshold applies here, so small images are baked too.
  return BakedData::Write(dir, BakedName(path), Serialize(*source, w, h, pixels), error);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
  auto t = std::make_shared<Texture>(width, height);
  // A mismatch still returns a usable texture, not null.
  if (rgba.size() == t->pixels_.size())
    t->pixels_ = std::move(rgba);
  else
    Log::Warn("Texture::FromPixels: pixel data does not match the size; left white");
  return t;
}

const std::shared_ptr<Texture>& Texture::White() {
  // Built once, on the first call; all callers share the object, so an edit to it shows
  // everywhere.
  static const std::shared_ptr<Texture> white = [] {
    auto t = Solid(Color::White(), 1);
    t->name = "White";
    return t;
  }();
  return white;
}

void Texture::SetPixel(int x, int y, const Color& c) {
  // Writes outside the image are dropped, whereas GetPixel clamps to the nearest edge pixel.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
  // Rounds to nearest: 0.5 becomes 127.5 and is stored as 128.
  auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                   static_cast<size_t>(BytesPerPixel());
  if (format_ == TextureFormat::R8) {
    pixels_[i] = to8(c.r);
    return;
  }
  pixels_[i] = to8(c.r);
  pixels_[i + 1] = to8(c.g);
  pixels_[i + 2] = to8(c.b);
  pixels_[i + 3] = to8(c.a);
}

Color Texture::GetPixel(int x, int y) const {
  if (pixels_.empty()) return Color::Clear();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                   static_cast<size_t>(BytesPerPixel());
  if (format_ == TextureFormat::R8) {
    // SetPixel keeps only red in this format, so pure red reads back as white.
    const float v = pixels_[i] / 255.0f;
    return Color(v, v, v, 1.0f);
  }
  return Color(pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f);
}

RenderTexture::RenderTexture(int width, int height, int depthBits, TextureFormat format)
    : Texture(width, height, format), depthBits_(depthBits) {
  // The base constructor has already allocated pixels for the other formats; clear alone would
  // keep that capacity.
  pixels_.clear();
  pixels_.shrink_to_fit();
  wrap = TextureWrap::Clamp;
}

}  // namespace engine
