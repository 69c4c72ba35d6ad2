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
  if (!segments.empty() && segments.back().first == vertices.size()) {
    segments.back().key = key;  // the previous run is empty
    return;
  }
  segments.push_back({key, vertices.size()});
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

namespace {

UIVertex Lerp(const UIVertex& a, const UIVertex& b, float t) {
  return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t, a.color + (b.color - a.color) * t};
}

// One Sutherland–Hodgman pass against the half plane where side(v) >= 0.
template <class Side>
void ClipAgainst(const std::vector<UIVertex>& in, std::vector<UIVertex>& out, Side side) {
  out.clear();
  const size_t n = in.size();
  for (size_t i = 0; i < n; ++i) {
    const UIVertex& a = in[i];
    const UIVertex& b = in[(i + 1) % n];
    const float sa = side(a.position), sb = side(b.position);
    if (sa >= 0) out.push_back(a);
    if ((sa >= 0) != (sb >= 0)) out.push_back(Lerp(a, b, sa / (sa - sb)));
  }
}

}  // namespace

void ClipPolygon(const std::vector<UIVertex>& polygon, const Rect& clip, std::vector<UIVertex>& out) {
  std::vector<UIVertex> tmp;
  ClipAgainst(polygon, tmp, [&](Vec2 p) { return p.x - clip.x0; });
  ClipAgainst(tmp, out, [&](Vec2 p) { return clip.x1 - p.x; });
  ClipAgainst(out, tmp, [&](Vec2 p) { return p.y - clip.y0; });
  ClipAgainst(tmp, out, [&](Vec2 p) { return clip.y1 - p.y; });
  if (out.size() < 3) out.clear();
}

void UIBatcher::Append(const UIBatchKey& key, UIPanel* panel, UIWidget* owner, size_t count) {
  if (count == 0) return;
  UIDrawCall* last = list_.calls.empty() ? nullptr : &list_.calls.back();
  // Widgets with their own material keep their own call; everything else merges by key.
  if (last && last->key == key && key.material == nullptr &&
      last->firstVertex + last->vertexCount == list_.vertices.size() - count) {
    last->vertexCount += static_cast<uint32_t>(count);
    if (last->panel != panel) last->panel = nullptr;  // spans panels
    return;
  }
  UIDrawCall call;
  call.key = key;
  call.firstVertex = static_cast<uint32_t>(list_.vertices.size() - count);
  call.vertexCount = static_cast<uint32_t>(count);
  call.panel = panel;
  call.owner = key.material ? owner : nullptr;
  list_.calls.push_back(call);
}

void UIBatcher::Add(const UIBatchKey& key, const std::vector<UIVertex>& triangles, UIPanel* panel, UIWidget* owner,
                    const Rect* clip) {
  const size_t before = list_.vertices.size();
  if (!clip) {
    list_.vertices.insert(list_.vertices.end(), triangles.begin(), triangles.end());
  } else {
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
      const UIVertex& a = triangles[i];
      const UIVertex& b = triangles[i + 1];
      const UIVertex& c = triangles[i + 2];
      const bool inside = clip->Contains(a.position) && clip->Contains(b.position) && clip->Contains(c.position);
      if (inside) {
        list_.vertices.push_back(a);
        list_.vertices.push_back(b);
        list_.vertices.push_back(c);
        continue;
      }
      const float minX = std::min({a.position.x, b.position.x, c.position.x});
      const float maxX = std::max({a.position.x, b.position.x, c.position.x});
      const float minY = std::min({a.position.y, b.position.y, c.position.y});
      const float maxY = std::max({a.position.y, b.position.y, c.position.y});
      if (maxX <= clip->x0 || minX >= clip->x1 || maxY <= clip->y0 || minY >= clip->y1) continue;
      poly_.assign({a, b, c});
      ClipPolygon(poly_, *clip, clipped_);
      for (size_t k = 1; k + 1 < clipped_.size(); ++k) {  // fan
        list_.vertices.push_back(clipped_[0]);
        list_.vertices.push_back(clipped_[k]);
        list_.vertices.push_back(clipped_[k + 1]);
      }
    }
  }
  Append(key, panel, owner, list_.vertices.size() - before);
}

}  // namespace engine::ui
