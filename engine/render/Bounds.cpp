/*
 * Box arithmetic on centre and half-size: growing works on the min and max corners, while the
 * tests compare each axis's distance from the centre with the half-sizes.
 */
#include "engine/render/Bounds.h"

#include <algorithm>

namespace engine {

void Bounds::SetMinMax(Vec3 min, Vec3 max) {
  center = (min + max) * 0.5f;
  extents = (max - min) * 0.5f;
}

void Bounds::Encapsulate(Vec3 point) {
  SetMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(Vec3 point) const {
  const Vec3 d = glm::abs(point - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vec3 d = glm::abs(other.center - center);
  const Vec3 e = extents + other.extents;
  return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Bounds Bounds::Transformed(const Mat4& m) const {
  // Centre moves with the matrix; the new half-size is |M| applied to the old one.
  Bounds out;
  out.center = Vec3(m * Vec4(center, 1.0f));
  const glm::mat3 a(m);
  // GLM indexes a[column][row], so each sum follows one row: a quarter turn about z takes
  // half-sizes (2, 1, 1) to (1, 2, 1).
  for (int i = 0; i < 3; ++i)
    out.extents[i] = std::abs(a[0][i]) * extents.x + std::abs(a[1][i]) * extents.y + std::abs(a[2][i]) * extents.z;
  return out;
}

float Bounds::SqrDistance(Vec3 point) const {
  // Axes inside the box clamp to 0: half-sizes of 1 and offset (3, 0.5, 0) give (2, 0, 0), so 4.
  const Vec3 d = glm::max(glm::abs(point - center) - extents, Vec3(0.0f));
  return glm::dot(d, d);
}

}  // namespace engine
