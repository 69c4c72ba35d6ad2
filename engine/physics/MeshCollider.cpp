/*
 * Checks and stores a triangle mesh, then builds either its convex hull or a concave triangle
 * shape from it. SetMesh validates everything before it stores anything, and BuildShape relies on
 * that when it uses the indices unchecked.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  if (indices.size() % 3 != 0) {
    Log::Error("MeshCollider.SetMesh on '" + Name() + "': " + std::to_string(indices.size()) +
               " indices is not a whole number of triangles");
    return false;
  }
  // One bad index rejects the whole mesh while the old one is still in place. With 4 vertices the
  // highest valid index is 3.
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= vertices.size()) {
      Log::Error("MeshCollider.SetMesh on '" + Name() + "': index " + std::to_string(i) + " is " +
                 std::to_string(indices[i]) + ", past the " + std::to_string(vertices.size()) + " vertices");
      return false;
    }
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ShapeChanged();
  return true;
}

void MeshCollider::SetConvex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  ShapeChanged();
}

std::unique_ptr<ColliderShape> MeshCollider::BuildShape(Vec3 scale) const {
  return BuildShape(scale, convex_);
}

std::unique_ptr<ColliderShape> MeshCollider::BuildShape(Vec3 scale, bool convex) const {
  if (indices_.empty()) return nullptr;  // nothing to collide with yet
  auto shape = std::make_unique<ColliderShape>();
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Start inverted, so the first vertex sets both bounds.
    Vec3 lo(1e30f), hi(-1e30f);
    // Going through the indices leaves out vertices that no triangle uses.
    for (uint32_t index : indices_) {
      const Vec3 v = vertices_[index] * scale;
      // False puts off the bounding box update, which recalcLocalAabb then does once for all
      // points.
      hull->addPoint(ToBt(v), false);
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    hull->recalcLocalAabb();
    const Vec3 extent = (hi - lo) * 0.5f;
    // A hull can be narrower than its bounding box, so half the smallest half extent is used: a 4
    // x 2 x 6 hull gives 0.5.
    shape->innerRadius = 0.5f * std::min({extent.x, extent.y, extent.z});
    shape->shape = std::move(hull);
    return shape;
  }
  shape->mesh = std::make_unique<btTriangleMesh>();
  for (size_t i = 0; i < indices_.size(); i += 3)
    shape->mesh->addTriangle(ToBt(vertices_[indices_[i]] * scale), ToBt(vertices_[indices_[i + 1]] * scale),
                             ToBt(vertices_[indices_[i + 2]] * scale));
  // Bullet's shape keeps a pointer to the triangle mesh, so the mesh is stored beside it in
  // ColliderShape.
  shape->shape = std::make_unique<btBvhTriangleMeshShape>(shape->mesh.get(), true);
  shape->concave = true;
  return shape;
}

}  // namespace engine
