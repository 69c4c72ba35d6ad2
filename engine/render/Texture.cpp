#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format) {
  if (format_ != TextureFormat::RGBA5551)
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(BytesPerPixel()),
                   255);
}

std::shared_ptr<Texture> Texture::Solid(const Color& color, int size) {
  auto t = std::make_shared<Texture>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t->SetPixel(x, y, color);
  return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    const std::string text = "cannot read image " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?");
    if (error) *error = text;
    Log::Warn(text);
    return nullptr;
  }
  std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  auto t = FromPixels(w, h, std::move(pixels));
  t->name = path;
  return t;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
  auto t = std::make_shared<Texture>(width, height);
  if (rgba.size() == t->pixels_.size())
    t->pixels_ = std::move(rgba);
  else
    Log::Warn("Texture::FromPixels: pixel data does not match the size; left white");
  return t;
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = [] {
    auto t = Solid(Color::White(), 1);
    t->name = "White";
    return t;
  }();
  return white;
}

void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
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
    const float v = pixels_[i] / 255.0f;
    return Color(v, v, v, 1.0f);
  }
  return Color(pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f);
}

RenderTexture::RenderTexture(int width, int height, int depthBits, TextureFormat format)
    : Texture(width, height, format), depthBits_(depthBits) {
  pixels_.clear();
  pixels_.shrink_to_fit();
  wrap = TextureWrap::Clamp;
}

}  // namespace engine
