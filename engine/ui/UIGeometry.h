#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

// An axis-aligned rectangle by its corners (x0, y0) bottom left and (x1, y1) top right.
struct Rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
  Vec2 Center() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  // The overlap of two rectangles (empty when they do not meet).
  Rect Intersect(const Rect& o) const;
  static Rect FromCenter(Vec2 c, Vec2 size) {
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, c.x + size.x * 0.5f, c.y + size.y * 0.5f};
  }
};

// A picture the interface draws from: an atlas page, a font page or a render target. The toolkit
// knows its size and where it comes from; the renderer side attaches its GPU texture to `gpu`.
struct UIImage {
  std::string path;           // file to load, empty for images made at run time
  glm::ivec2 size{0, 0};      // pixels
  std::shared_ptr<void> gpu;  // the renderer's texture, attached on first draw
  uint32_t id = 0;            // unique, for batching and sorting
  bool flipV = false;         // rows counted from the bottom (render targets): v runs upwards
  UIImage();
};

// How the fragments of a draw are shaded.
enum class UIShade : uint8_t {
  Color,  // texture × vertex colour (sprites, textures, untextured fills)
  Text,   // signed-distance-field glyphs with optional outline
};

// Everything a draw call binds besides its vertices. Draws with equal keys merge into one.
struct UIBatchKey {
  const UIImage* image = nullptr;  // null: a plain colour fill
  UIShade shade = UIShade::Color;
  Vec4 outlineColor{0.0f};         // text only
  float outlineWidth = 0.0f;       // text only, in distance-field units (0 = none)
  const void* material = nullptr;  // a widget's own material; never merges with another widget
  bool operator==(const UIBatchKey& o) const {
    return image == o.image && shade == o.shade && outlineColor == o.outlineColor && outlineWidth == o.outlineWidth &&
           material == o.material;
  }
};

// One corner of a quad's triangles, in interface units (origin at the centre of the screen, y up).
struct UIVertex {
  Vec2 position{0.0f};
  Vec2 uv{0.0f};
  Vec4 color{1.0f};
};

class UIWidget;
class UIPanel;
class UIFont;

// A line of text as a font draws it (glyph quads are in the vertices as well, for bounds and
// counts; a text renderer draws the run instead, with its own distance-field shading).
struct UITextRun {
  UIFont* font = nullptr;
  std::string utf8;
  Vec2 origin{0.0f};  // left end of the line's top edge (baseline + ascent), interface units
  float size = 0.0f;  // font size in interface units
  Vec4 color{1.0f};
  float outlineWidth = 0.0f;  // interface units, 0: none
  Vec4 outlineColor{0.0f};
  Vec2 shadowOffset{0.0f};  // interface units (y up), zero: none
  Vec4 shadowColor{0.0f};
};

// A run of triangles (and text runs) sharing one batch key.
struct UIDrawCall {
  UIBatchKey key;
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
  uint32_t firstText = 0;
  uint32_t textCount = 0;
  UIPanel* panel = nullptr;
  UIWidget* owner = nullptr;  // set when the draw belongs to one widget's own material
  bool clipped = false;       // draw inside the scissor rectangle `clip` (interface units)
  Rect clip;
};

// What the interface draws in one frame, in order: vertices, text runs and the calls that draw them.
struct UIDrawList {
  std::vector<UIVertex> vertices;
  std::vector<UITextRun> texts;
  std::vector<UIDrawCall> calls;
  void Clear() {
    vertices.clear();
    texts.clear();
    calls.clear();
  }
};

// Geometry of one widget as it fills itself, in its local units, as triangles. A widget that
// draws from more than one image (a label with an inline sprite) starts a segment per change.
class UIGeometry {
 public:
  struct Segment {
    UIBatchKey key;
    size_t first = 0;
    size_t firstText = 0;
  };
  // Starts a run of triangles drawn with `key` (merges with the current run when equal).
  void Begin(const UIBatchKey& key);
  // Adds a quad from rectangle r with texture coordinates uv (u0, v0 bottom left, u1, v1 top right).
  void AddQuad(const Rect& r, const Rect& uv, Vec4 color);
  // Adds a quad from four corners (bottom left, top left, top right, bottom right) and their uvs.
  void AddQuad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Vec4 color);
  // Adds a text run (local units) to the current segment.
  void AddText(UITextRun run) { texts.push_back(std::move(run)); }
  void Clear() {
    vertices.clear();
    texts.clear();
    segments.clear();
  }
  bool Empty() const { return vertices.empty() && texts.empty(); }
  std::vector<UIVertex> vertices;
  std::vector<UITextRun> texts;
  std::vector<Segment> segments;
};

// Collects the frame's geometry in draw order into as few calls as its images allow, then writes
// the draw list. Geometry joins an earlier call with the same key when nothing drawn between
// them overlaps it, so the picture is the same as drawing strictly in order. Rectangles are cut
// to `clip` on the CPU (clipped panels still merge); rotated quads across the edge and text runs
// carry the clip as their call's scissor rectangle instead.
class UIBatcher {
 public:
  // Starts a new frame's collection.
  void Clear();
  // Adds quads (six vertices each, as UIGeometry writes them) and text runs in interface units.
  void Add(const UIBatchKey& key, const std::vector<UIVertex>& quads, UIPanel* panel, UIWidget* owner, const Rect* clip,
           const std::vector<UITextRun>* texts = nullptr);
  // Writes the collected calls into `list` (cleared first).
  void Finish(UIDrawList& list) const;

 private:
  struct Bin {
    UIBatchKey key;
    bool scissor = false;
    Rect clip;
    UIPanel* panel = nullptr;
    UIWidget* owner = nullptr;
    std::vector<UIVertex> vertices;
    std::vector<UITextRun> texts;
    std::vector<Rect> bounds;  // one box per addition, to test overlaps
  };
  std::vector<Bin> bins_;
  size_t used_ = 0;  // bins in use this frame (the rest keep their buffers)
  std::vector<UIVertex> scratch_;
};

}  // namespace engine::ui
