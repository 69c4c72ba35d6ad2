#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SdfFont.h"
#include "engine/render/Texture.h"

namespace engine {

class GlBackend;

// A rectangle in canvas units, origin top left, y down.
struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

enum class TextAlign { Left, Center, Right };

// How DrawText draws: size (pixel height of the em at canvas scale 1), colours, an outline and a
// drop shadow made from the distance field.
struct TextStyle {
  float size = 32.0f;
  Color color = Color::White();
  float outlineWidth = 0.0f;  // canvas units, 0: none
  Color outlineColor = Color::Hex(0x1D2939);
  Vec2 shadowOffset{0.0f};  // canvas units, (0,0): none
  Color shadowColor = Color(0.0f, 0.0f, 0.0f, 0.5f);
  TextAlign align = TextAlign::Left;
  float lineSpacing = 1.0f;  // times the font's line height
};

// Batches 2D quads (sprites, nine-slices, SDF text) and draws them in order, merging consecutive
// quads that share a texture and material into one draw call. Used inside Renderer overlays
// (the interface) and by anything that draws in screen space. Needs the renderer's GL context.
class SpriteBatch {
 public:
  explicit SpriteBatch(GlBackend& gl);
  ~SpriteBatch();

  // Starts a batch over a canvas of `canvasSize` units mapped onto `pixels` (origin top left).
  // The interface passes its virtual size (height 800) here.
  void Begin(Vec2 canvasSize, glm::ivec2 pixels);
  // Draws what is batched; the batch can then begin again.
  void End();

  // A textured quad: `uv` is the texture rectangle (0..1, origin top left). Null texture: white.
  // Optional material (its shader's "_MainTex" gets the texture): flowing light and other effects.
  void DrawSprite(const std::shared_ptr<Texture>& texture, const Rect& dest, const Rect& uv = {0, 0, 1, 1},
                  const Color& color = Color::White(), const std::shared_ptr<Material>& material = nullptr);
  // A quad with free corners (top left, top right, bottom right, bottom left): rotated sprites.
  void DrawQuad(const std::shared_ptr<Texture>& texture, const Vec2 corners[4], const Rect& uv, const Color& color,
                const std::shared_ptr<Material>& material = nullptr);
  // The same with a colour at each corner (same order), blended across the quad: gradients.
  void DrawQuad(const std::shared_ptr<Texture>& texture, const Vec2 corners[4], const Rect& uv, const Color colors[4],
                const std::shared_ptr<Material>& material = nullptr);
  // A nine-sliced sprite: `border` (left, top, right, bottom) in texture pixels stays unscaled
  // (times `borderScale`), the middle stretches.
  void DrawNineSlice(const std::shared_ptr<Texture>& texture, const Rect& dest, const Rect& uv, Vec4 border,
                     const Color& color = Color::White(), float borderScale = 1.0f);
  void DrawRect(const Rect& dest, const Color& color) { DrawSprite(nullptr, dest, {0, 0, 1, 1}, color); }

  // Text from `position` (the top left of the first line; the alignment's anchor x for centred
  // and right text). Lines break at '\n'. Returns the drawn size.
  Vec2 DrawText(const SdfFont& font, std::string_view utf8, Vec2 position, const TextStyle& style);

  // Clips following draws to a canvas rectangle (scissor); ClearClip ends it.
  void SetClip(const Rect& clip);
  void ClearClip();

  // Draw calls made since Begin.
  int DrawCalls() const { return drawCalls_; }

 private:
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color color;
    Vec4 extra;  // text: outline width, softness, kind; sprites: zero
  };
  enum class Kind { Sprite, Text, TextOutline };
  struct Batch {
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Material> material;
    Kind kind;
    TextStyle style;
    bool clipped;
    Rect clip;
    int first;
    int count;
  };
  void Push(const std::shared_ptr<Texture>& texture, const std::shared_ptr<Material>& material, Kind kind,
            const TextStyle* style, const Vertex quad[4]);
  void Flush();

  GlBackend& gl_;
  Vec2 canvas_{1.0f};
  glm::ivec2 pixels_{1};
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  bool clipped_ = false;
  Rect clip_;
  int drawCalls_ = 0;
  bool begun_ = false;
  struct Gpu;
  std::unique_ptr<Gpu> gpu_;
};

}  // namespace engine
