/*
 * Derives frustum planes from a view-projection matrix and tests boxes against them. For bent
 * worlds, boxes go through Stretched before the tests. The layer distances are held by pointer, so
 * the caller's array must outlive the ViewCull.
 */
#include "engine/render/ViewCull.h"

#include <algorithm>

#include "engine/render/WorldBend.h"

namespace engine {

Frustum::Frustum(const Mat4& m) {
  // glm indexes by column first, so these are the matrix rows.
  const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes[0] = r3 + r0;
  planes[1] = r3 - r0;
  planes[2] = r3 + r1;
  planes[3] = r3 - r1;
  planes[4] = r3 + r2;
  planes[5] = r3 - r2;
}

bool Frustum::Intersects(const Bounds& b) const {
  for (const Vec4& p : planes) {
    const Vec3 n(p);
    // Planes are not normalised, which is fine because only the sign matters. Boxes just outside a
    // corner may pass.
    const float r = glm::dot(b.extents, glm::abs(n));
    if (glm::dot(n, b.center) + p.w + r < 0.0f) return false;
  }
  return true;
}

ViewCull::ViewCull(const Mat4& viewProjection, Vec3 eye, Vec3 forward, bool bent,
                   const std::array<float, 32>& layerDistances)
    : frustum_(viewProjection), eye_(eye), forward_(forward), bent_(bent), layerDistances_(&layerDistances) {}

Bounds ViewCull::Stretched(const Bounds& world) const {
  Bounds b = world;
  if (bent_) {
    // Uses the depth of the box's far side, or 0 behind the eye.
    const float drop = WorldBend::Drop(std::max(0.0f, glm::dot(b.center - eye_, forward_) + glm::length(b.extents)));
    b.Encapsulate(b.Min() - Vec3(0.0f, drop, 0.0f));
  }
  return b;
}

bool ViewCull::WithinDistance(const Bounds& b, int layer) const {
  const float limit = (*layerDistances_)[static_cast<size_t>(layer & 31)];
  return !(limit > 0.0f && b.SqrDistance(eye_) > limit * limit);
}

}  // namespace engine
