#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A triangle mesh in object space. A concave mesh can only be static or on a kinematic body; set
// `convex` to collide with its convex hull instead (required on a dynamic body).
class MeshCollider : public Collider {
 public:
  // Sets the triangles (three indices each). Returns false, logs why and keeps the old mesh when
  // the index count is not a multiple of three or an index is out of range.
  bool SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }

  bool Convex() const { return convex_; }
  void SetConvex(bool convex);

  std::unique_ptr<ColliderShape> BuildShape(Vec3 scale) const override;
  // Used by the world when a concave mesh sits on a dynamic body.
  std::unique_ptr<ColliderShape> BuildShape(Vec3 scale, bool convex) const;

 private:
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
  bool convex_ = false;
};

}  // namespace engine
