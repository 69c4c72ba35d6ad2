/*
 * Ages a queue of points on its own clock, lays new ones as the object moves, and turns them into
 * a ribbon with two vertices per point. Step changes the points, while the mesh is built only when
 * draws are collected, at most once per frame number. Later collections in that frame reuse it.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

void TrailRenderer::OnEnable() {
  mesh_.name = "Trail";
}

void TrailRenderer::LateUpdate() {
  Step(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void TrailRenderer::Step(float seconds) {
  // Negative steps count as zero, so the queue stays ordered by birth and expiry need only look at
  // the front.
  clock_ += std::max(0.0f, seconds);
  while (!points_.empty() && clock_ - points_.front().born >= time) points_.pop_front();
  // Expiry has already run, so a trail that stops emitting still fades out.
  if (!emitting || time <= 0.0f) return;
  const Vec3 p = transform().Position();
  // The floor keeps a resting object from adding a point every step when minVertexDistance is 0.
  if (points_.empty() || glm::distance(points_.back().position, p) >= std::max(minVertexDistance, 1e-5f))
    points_.push_back({p, static_cast<float>(clock_)});
}

void TrailRenderer::BuildMesh() {
  mesh_.positions.clear();
  mesh_.normals.clear();
  mesh_.colors.clear();
  mesh_.uv0.clear();
  mesh_.uv1.clear();
  mesh_.indices.clear();
  std::vector<Point> pts(points_.begin(), points_.end());
  // A temporary head point joins the ribbon to the object between laid points; it is not stored in
  // the queue.
  if (emitting && !pts.empty() && glm::distance(pts.back().position, transform().Position()) > 1e-4f)
    pts.push_back({transform().Position(), static_cast<float>(clock_)});
  if (pts.size() < 2) {
    mesh_.MarkChanged();
    return;
  }
  Bounds b(pts[0].position, Vec3(0.0f));
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vec3 prev = pts[i > 0 ? i - 1 : i].position, next = pts[i + 1 < pts.size() ? i + 1 : i].position;
    Vec3 tangent = next - prev;
    if (glm::length(tangent) < 1e-6f) tangent = Vec3(0, 0, 1);
    // 0 at the head (newest), 1 at the tail.
    const float u = time > 0.0f ? std::clamp(static_cast<float>(clock_ - pts[i].born) / time, 0.0f, 1.0f) : 1.0f;
    // With `time` 2, a point 0.5 seconds old has u = 0.25.
    const float width = widthCurve.Evaluate(u) * widthMultiplier;
    const Color color = colorGradient.Evaluate(u);
    for (int side = 0; side < 2; ++side) {
      mesh_.positions.push_back(pts[i].position);
      mesh_.normals.push_back(tangent);
      // Both vertices sit on the centre line; uv1.x carries the signed half width, so a width of
      // 0.5 gives -0.25 and 0.25.
      mesh_.uv1.push_back(Vec2(side == 0 ? -width * 0.5f : width * 0.5f, 0.0f));
      mesh_.uv0.push_back(Vec2(u, static_cast<float>(side)));
      mesh_.colors.push_back(color);
    }
    b.Encapsulate(pts[i].position);
    if (i + 1 < pts.size()) {
      const uint32_t a = static_cast<uint32_t>(i * 2);
      // For i = 1 the triangles are 2,3,5 and 2,5,4.
      mesh_.indices.insert(mesh_.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
  }
  b.Expand(widthMultiplier * 2.0f);
  mesh_.bounds = b;
  mesh_.MarkChanged();
}

Bounds TrailRenderer::WorldBounds() const {
  Bounds b(transform().Position(), Vec3(0.0f));
  for (const Point& p : points_) b.Encapsulate(p.position);
  b.Expand(widthMultiplier * 2.0f);
  return b;
}

void TrailRenderer::CollectDraws(std::vector<DrawItem>& out) {
  if (points_.empty() || materials_.empty() || !materials_[0]) return;
  if (meshFrame_ != Time::FrameCount()) {
    BuildMesh();
    meshFrame_ = Time::FrameCount();
  }
  if (mesh_.indices.empty()) return;
  DrawItem item;
  item.mesh = &mesh_;
  item.material = materials_[0].get();
  // No model matrix is set, as the positions are already in world space.
  item.owner = this;
  out.push_back(item);
}

}  // namespace engine
