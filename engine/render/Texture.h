#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/GpuResource.h"

namespace engine {

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };
// RGBA8 holds four bytes a pixel; R8 one (font atlases); RGBA5551 is a 16-bit render target.
enum class TextureFormat { RGBA8, R8, RGBA5551 };

// A 2D texture with its pixels kept on the CPU (rows from the top), uploaded when first drawn or
// after Apply(). Usable without GL.
class Texture {
 public:
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // A texture of one colour.
  static std::shared_ptr<Texture> Solid(const Color& color, int size = 4);
  // Reads a PNG (or any format stb_image reads); nullptr and a message naming the file on failure.
  // Large images are decoded once: the pixels are kept as baked data (see BakedData), read back
  // while the file is unchanged.
  static std::shared_ptr<Texture> Load(const std::string& path, std::string* error = nullptr);
  // Decodes an image into `dir` as baked pixels (the build's bake step). False, with the reason.
  static bool BakeImage(const std::string& path, const std::filesystem::path& dir, std::string* error = nullptr);
  // Wraps RGBA8 pixels (rows from the top).
  static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);
  // A white 1-pixel texture, shared: what an unset texture property samples.
  static const std::shared_ptr<Texture>& White();

  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureFormat Format() const { return format_; }
  int BytesPerPixel() const { return format_ == TextureFormat::R8 ? 1 : 4; }

  TextureFilter filter = TextureFilter::Bilinear;
  TextureWrap wrap = TextureWrap::Repeat;
  bool mipmaps = false;
  std::string name;

  // CPU pixels (RGBA8 or R8, rows from the top). Edit, then Apply().
  std::vector<uint8_t>& Pixels() { return pixels_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  void SetPixel(int x, int y, const Color& color);
  Color GetPixel(int x, int y) const;
  // Marks the pixels (or filter and wrap) changed so the GPU copy is refreshed.
  void Apply() { ++version_; }

  virtual bool IsRenderTexture() const { return false; }
  uint64_t Version() const { return version_; }
  GpuSlot& Gpu() const { return gpu_; }

 protected:
  int width_;
  int height_;
  TextureFormat format_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  mutable GpuSlot gpu_;
};

// A texture a camera renders into. It has no CPU pixels; the GPU side is made on first use.
class RenderTexture : public Texture {
 public:
  // depthBits 0 makes a target without a depth buffer.
  RenderTexture(int width, int height, int depthBits = 16, TextureFormat format = TextureFormat::RGBA8);
  static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 16,
                                               TextureFormat format = TextureFormat::RGBA8) {
    return std::make_shared<RenderTexture>(width, height, depthBits, format);
  }
  int DepthBits() const { return depthBits_; }
  // Whether the device can render into the format (every format here is colour-renderable in
  // OpenGL ES 3.0, RGBA5551 included).
  static bool SupportsFormat(TextureFormat) { return true; }
  bool IsRenderTexture() const override { return true; }
  // Drops the GPU copy; it is made again on the next use.
  void Release() { gpu_.resource.reset(); }

 private:
  int depthBits_;
};

}  // namespace engine
