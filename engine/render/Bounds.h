#pragma once
#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box: centre and half-size.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};

  Bounds() = default;
  Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}
  static Bounds FromMinMax(Vec3 min, Vec3 max) { return Bounds((min + max) * 0.5f, max - min); }

  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  void SetMinMax(Vec3 min, Vec3 max);
  // Grows the box to hold the point or the other box.
  void Encapsulate(Vec3 point);
  void Encapsulate(const Bounds& other);
  // Grows the box by `amount` in total on each axis (half on either side).
  void Expand(float amount) { extents += Vec3(amount * 0.5f); }
  bool Contains(Vec3 point) const;
  bool Intersects(const Bounds& other) const;
  // The box around this box after a transform (the eight corners, transformed).
  Bounds Transformed(const Mat4& matrix) const;
  // Squared distance from the point to the box (0 inside).
  float SqrDistance(Vec3 point) const;
};

}  // namespace engine
