#pragma once
#include <array>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

// The six planes of a view-projection matrix (normals inwards) and a box test, for any frustum
// (cameras, projectors).
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& viewProjection);
  bool Intersects(const Bounds& b) const;
};

// What one camera can see, for culling: its frustum, boxes stretched down by the bent world's drop
// at their distance (WorldBend), and the per-layer cull distances. The renderer tests
// whole renderers with it; renderers made of parts (static batches) test each part.
class ViewCull {
 public:
  ViewCull(const Mat4& viewProjection, Vec3 eye, Vec3 forward, bool bent, const std::array<float, 32>& layerDistances);

  // The box as the camera tests it: stretched down where the world bends.
  Bounds Stretched(const Bounds& world) const;
  bool InFrustum(const Bounds& stretched) const { return frustum_.Intersects(stretched); }
  // Within the layer's cull distance (0: no limit).
  bool WithinDistance(const Bounds& stretched, int layer) const;
  Vec3 Eye() const { return eye_; }
  bool Bent() const { return bent_; }

 private:
  Frustum frustum_;
  Vec3 eye_, forward_;
  bool bent_;  // the world bends (WorldBend)
  const std::array<float, 32>* layerDistances_;
};

}  // namespace engine
