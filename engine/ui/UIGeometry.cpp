#include "engine/ui/UIGeometry.h"

#include <algorithm>
#include <atomic>

namespace engine::ui {

Rect Rect::Intersect(const Rect& o) const {
  Rect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  if (r.x1 < r.x0) r.x1 = r.x0;
  if (r.y1 < r.y0) r.y1 = r.y0;
  return r;
}

UIImage::UIImage() {
  static std::atomic<uint32_t> next{1};
  id = next++;
}

void UIGeometry::Begin(const UIBatchKey& key) {
  if (!segments.empty() && segments.back().key == key) return;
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
  static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) vertices.push_back({c[i], uv[i], color});
}

void UIBatcher::Append(const UIBatchKey& key, UIPanel* panel, UIWidget* owner, size_t count, size_t textCount,
                       const Rect* clip) {
  if (count == 0 && textCount == 0) return;
  // Draws that need the scissor carry its rectangle, which must match to merge.
  const bool textClip = clip != nullptr;
  UIDrawCall* last = list_.calls.empty() ? nullptr : &list_.calls.back();
  const bool sameClip = last && last->clipped == textClip &&
                        (!textClip || (last->clip.x0 == clip->x0 && last->clip.y0 == clip->y0 &&
                                       last->clip.x1 == clip->x1 && last->clip.y1 == clip->y1));
  // Widgets with their own material keep their own call; everything else merges by key.
  if (last && last->key == key && key.material == nullptr && sameClip &&
      last->firstVertex + last->vertexCount == list_.vertices.size() - count &&
      last->firstText + last->textCount == list_.texts.size() - textCount) {
    last->vertexCount += static_cast<uint32_t>(count);
    last->textCount += static_cast<uint32_t>(textCount);
    if (last->panel != panel) last->panel = nullptr;  // spans panels
    return;
  }
  UIDrawCall call;
  call.key = key;
  call.firstVertex = static_cast<uint32_t>(list_.vertices.size() - count);
  call.vertexCount = static_cast<uint32_t>(count);
  call.firstText = static_cast<uint32_t>(list_.texts.size() - textCount);
  call.textCount = static_cast<uint32_t>(textCount);
  call.panel = panel;
  call.owner = key.material ? owner : nullptr;
  call.clipped = textClip;
  if (textClip) call.clip = *clip;
  list_.calls.push_back(call);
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

void UIBatcher::Add(const UIBatchKey& key, const std::vector<UIVertex>& quads, UIPanel* panel, UIWidget* owner,
                    const Rect* clip, const std::vector<UITextRun>* texts) {
  const size_t before = list_.vertices.size();
  const size_t textsBefore = list_.texts.size();
  if (texts) list_.texts.insert(list_.texts.end(), texts->begin(), texts->end());
  bool scissor = key.shade == UIShade::Text && clip && texts && !texts->empty();
  if (!clip) {
    list_.vertices.insert(list_.vertices.end(), quads.begin(), quads.end());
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
      if (maxX <= clip->x0 || minX >= clip->x1 || maxY <= clip->y0 || minY >= clip->y1) continue;  // outside
      const bool inside = minX >= clip->x0 && maxX <= clip->x1 && minY >= clip->y0 && maxY <= clip->y1;
      if (inside || !IsQuad(q) || !AxisAligned(q)) {
        // Rotated quads cut by the edge are drawn whole, inside the call's scissor rectangle.
        if (!inside) scissor = true;
        list_.vertices.insert(list_.vertices.end(), q, q + 6);
        continue;
      }
      // Cut the rectangle and move its texture coordinates with the cut edges.
      const UIVertex& bl = q[0];
      const UIVertex& tr = q[2];
      const Rect r{std::max(bl.position.x, clip->x0), std::max(bl.position.y, clip->y0),
                   std::min(tr.position.x, clip->x1), std::min(tr.position.y, clip->y1)};
      auto uvAt = [&](float x, float y) {
        const float tx = (x - bl.position.x) / (tr.position.x - bl.position.x);
        const float ty = (y - bl.position.y) / (tr.position.y - bl.position.y);
        return Vec2(bl.uv.x + (tr.uv.x - bl.uv.x) * tx, bl.uv.y + (tr.uv.y - bl.uv.y) * ty);
      };
      const Vec2 c[4] = {{r.x0, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}};
      static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
      for (int k : order) list_.vertices.push_back({c[k], uvAt(c[k].x, c[k].y), q[k == 3 ? 5 : k].color});
    }
  }
  Append(key, panel, owner, list_.vertices.size() - before, list_.texts.size() - textsBefore, scissor ? clip : nullptr);
}

}  // namespace engine::ui
