/*
 * Writes widget quads as triangles and merges a frame's additions into draw calls. UIGeometry
 * splits one widget's output into segments by key; UIBatcher::Add clips such vertices and appends
 * them to a bin, and Finish copies the bins in order into one list. Clear has to come before a new
 * frame's first Add, or the old bins are drawn again. Clipping relies on the six-vertex order that
 * AddQuad writes.
 */
#include "engine/ui/UIGeometry.h"

#include <algorithm>
#include <atomic>

namespace engine::ui {

Rect Rect::Intersect(const Rect& o) const {
  Rect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  // Rectangles that do not meet collapse to zero size instead of a negative one: 0..2 and 5..8
  // give x0 = 5 and x1 = 2, and x1 is then raised to 5.
  if (r.x1 < r.x0) r.x1 = r.x0;
  if (r.y1 < r.y0) r.y1 = r.y0;
  return r;
}

UIImage::UIImage() {
  // Atomic, so images constructed on different threads still get different ids.
  static std::atomic<uint32_t> next{1};
  id = next++;
}

void UIGeometry::Begin(const UIBatchKey& key) {
  if (!segments.empty() && segments.back().key == key) return;
  // A segment stores just its start and so reaches to the next one's start; one that received
  // nothing is given the new key rather than left behind empty.
  if (!segments.empty() && segments.back().first == vertices.size() && segments.back().firstText == texts.size()) {
    segments.back().key = key;  // the previous run is empty
    return;
  }
  segments.push_back({key, vertices.size(), texts.size()});
}

void UIGeometry::AddQuad(const Rect& r, const Rect& uv, Vec4 color) {
  const Vec2 corners[4] = {{r.x0, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}};
  const Vec2 uvs[4] = {{uv.x0, uv.y0}, {uv.x0, uv.y1}, {uv.x1, uv.y1}, {uv.x1, uv.y0}};
  AddQuad(corners, uvs, color);
}

void UIGeometry::AddQuad(const Vec2 (&c)[4], const Vec2 (&uv)[4], Vec4 color) {
  // Both triangles share the diagonal from bottom left to top right, which puts the bottom right
  // corner at vertex 5.
  static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) vertices.push_back({c[i], uv[i], color});
}

namespace {

// True when six vertices are one quad as AddQuad writes it (bl, tl, tr, bl, tr, br).
bool IsQuad(const UIVertex* v) {
  return v[3].position == v[0].position && v[4].position == v[2].position;
}

bool AxisAligned(const UIVertex* v) {
  return v[0].position.x == v[1].position.x && v[1].position.y == v[2].position.y &&
         v[2].position.x == v[5].position.x && v[5].position.y == v[0].position.y;
}

}  // namespace

void UIBatcher::Clear() {
  // Bins past used_ were emptied by an earlier Clear or are not built yet. Add counts on that,
  // since it appends to a reused bin without clearing it.
  for (size_t i = 0; i < used_; ++i) {
    bins_[i].vertices.clear();
    bins_[i].texts.clear();
    bins_[i].bounds.clear();
  }
  used_ = 0;
}

void UIBatcher::Add(const UIBatchKey& key, const std::vector<UIVertex>& quads, UIPanel* panel, UIWidget* owner,
                    const Rect* clip, const std::vector<UITextRun>* texts) {
  std::vector<UIVertex>& out = scratch_;
  out.clear();
  // A text renderer draws the run and not the cut glyph quads, so clipped text needs the scissor
  // even when all its quads lie inside.
  bool scissor = key.shade == UIShade::Text && clip && texts && !texts->empty();
  if (!clip) {
    out.assign(quads.begin(), quads.end());
  } else {
    for (size_t i = 0; i + 5 < quads.size(); i += 6) {
      const UIVertex* q = &quads[i];
      float minX = q[0].position.x, maxX = minX, minY = q[0].position.y, maxY = minY;
      for (int k = 1; k < 6; ++k) {
        minX = std::min(minX, q[k].position.x);
        maxX = std::max(maxX, q[k].position.x);
        minY = std::min(minY, q[k].position.y);
        maxY = std::max(maxY, q[k].position.y);
      }
      // A quad that merely touches the clip edge shows no area and counts as outside.
      if (maxX <= clip->x0 || minX >= clip->x1 || maxY <= clip->y0 || minY >= clip->y1) continue;  // outside
      const bool inside = minX >= clip->x0 && maxX <= clip->x1 && minY >= clip->y0 && maxY <= clip->y1;
      if (inside || !IsQuad(q) || !AxisAligned(q)) {
        // Rotated quads cut by the edge are drawn whole, inside the call's scissor rectangle.
        if (!inside) scissor = true;
        out.insert(out.end(), q, q + 6);
        continue;
      }
      // Cut the rectangle and move its texture coordinates with the cut edges.
      const UIVertex& bl = q[0];
      const UIVertex& tr = q[2];
      const Rect r{std::max(bl.position.x, clip->x0), std::max(bl.position.y, clip->y0),
                   std::min(tr.position.x, clip->x1), std::min(tr.position.y, clip->y1)};
      // Interpolates linearly between the corners: for a quad from x = 0 to 100 with u from 0 to
      // 1, a cut at x = 25 gives u = 0.25.
      auto uvAt = [&](float x, float y) {
        const float tx = (x - bl.position.x) / (tr.position.x - bl.position.x);
        const float ty = (y - bl.position.y) / (tr.position.y - bl.position.y);
        return Vec2(bl.uv.x + (tr.uv.x - bl.uv.x) * tx, bl.uv.y + (tr.uv.y - bl.uv.y) * ty);
      };
      const Vec2 c[4] = {{r.x0, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}};
      static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
      // Corner 3 is the bottom right, whose colour sits at vertex 5 because vertex 3 repeats the
      // bottom left.
      for (int k : order) out.push_back({c[k], uvAt(c[k].x, c[k].y), q[k == 3 ? 5 : k].color});
    }
  }
  const bool hasTexts = texts && !texts->empty();
  if (out.empty() && !hasTexts) return;
  // Text whose glyph quads all fell outside the clip is not seen either (a row scrolled away).
  if (out.empty() && clip && !quads.empty()) return;

  // The box this addition covers (text runs' glyph quads are among the vertices).
  Rect box{1e30f, 1e30f, -1e30f, -1e30f};
  for (const UIVertex& v : out) {
    box.x0 = std::min(box.x0, v.position.x);
    box.y0 = std::min(box.y0, v.position.y);
    box.x1 = std::max(box.x1, v.position.x);
    box.y1 = std::max(box.y1, v.position.y);
  }
  if (out.empty()) box = {-1e30f, -1e30f, 1e30f, 1e30f};  // text without glyph boxes: assume everywhere
  if (hasTexts) {
    // Outlines reach past the glyph quads.
    float reach = 1.0f;
    // An outline of 3 units gives a margin of 4; without one the margin is 1.
    for (const UITextRun& t : *texts) reach = std::max(reach, t.outlineWidth + 1.0f);
    box = {box.x0 - reach, box.y0 - reach, box.x1 + reach, box.y1 + reach};
  }
  auto overlaps = [&](const Bin& bin) {
    for (const Rect& r : bin.bounds)
      if (r.x0 < box.x1 && box.x0 < r.x1 && r.y0 < box.y1 && box.y0 < r.y1) return true;
    return false;
  };
  auto sameClip = [&](const Bin& bin) {
    return bin.scissor == scissor && (!scissor || (bin.clip.x0 == clip->x0 && bin.clip.y0 == clip->y0 &&
                                                   bin.clip.x1 == clip->x1 && bin.clip.y1 == clip->y1));
  };

  // The latest compatible call that nothing after it (and overlapping this) separates from here.
  Bin* target = nullptr;
  // A key with a material skips the search and opens its own bin, yet its bounds still block later
  // merges across it.
  if (key.material == nullptr)
    for (size_t i = used_; i-- > 0;) {
      Bin& bin = bins_[i];
      // Tested before the overlap, since joining this bin draws after its present contents anyway.
      // An overlapping bin that cannot be joined ends the search: going further back would put
      // this geometry beneath it.
      if (bin.key == key && bin.key.material == nullptr && sameClip(bin)) {
        target = &bin;
        break;
      }
      if (overlaps(bin)) break;
    }
  if (!target) {
    if (used_ == bins_.size()) bins_.emplace_back();
    target = &bins_[used_++];
    target->key = key;
    target->scissor = scissor;
    target->clip = scissor ? *clip : Rect{};
    target->panel = panel;
    target->owner = key.material ? owner : nullptr;
  } else if (target->panel != panel) {
    target->panel = nullptr;  // spans panels
  }
  target->vertices.insert(target->vertices.end(), out.begin(), out.end());
  if (hasTexts) target->texts.insert(target->texts.end(), texts->begin(), texts->end());
  // Kept as separate boxes, not one union, so geometry lying in a gap between additions can still
  // pass this bin.
  target->bounds.push_back(box);
}

void UIBatcher::Finish(UIDrawList& list) const {
  list.Clear();
  for (size_t i = 0; i < used_; ++i) {
    const Bin& bin = bins_[i];
    UIDrawCall call;
    call.key = bin.key;
    // Read before the inserts below, so the offsets point at this bin's first vertex and text.
    call.firstVertex = static_cast<uint32_t>(list.vertices.size());
    call.vertexCount = static_cast<uint32_t>(bin.vertices.size());
    call.firstText = static_cast<uint32_t>(list.texts.size());
    call.textCount = static_cast<uint32_t>(bin.texts.size());
    call.panel = bin.panel;
    call.owner = bin.owner;
    call.clipped = bin.scissor;
    call.clip = bin.clip;
    list.vertices.insert(list.vertices.end(), bin.vertices.begin(), bin.vertices.end());
    list.texts.insert(list.texts.end(), bin.texts.begin(), bin.texts.end());
    list.calls.push_back(call);
  }
}

}  // namespace engine::ui
