#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Color.h"
#include "engine/render/GpuResource.h"

namespace engine {

// Triangle mesh data: positions with optional normals, colours, two UV sets and skinning weights
// (four bones a vertex). Edit the arrays, then call MarkChanged() (and RecalculateBounds() when
// positions moved) so the renderer uploads the new data the next time it draws the mesh.
// Empty optional arrays mean "none": colours then read white, normals are computed on upload.
class Mesh {
 public:
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Color> colors;
  std::vector<Vec2> uv0;
  std::vector<Vec2> uv1;
  std::vector<glm::ivec4> boneIndices;  // indices into the skinned renderer's bone array
  std::vector<Vec4> boneWeights;        // weights of those four bones, summing to 1
  std::vector<uint32_t> indices;        // three a triangle, counter-clockwise seen from outside
  // Inverse of each bone's local-to-mesh matrix in the bind pose (one per bone).
  std::vector<Mat4> bindPoses;
  Bounds bounds;

  Mesh() = default;
  explicit Mesh(std::string meshName) : name(std::move(meshName)) {}
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  int VertexCount() const { return static_cast<int>(positions.size()); }
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }

  // Recomputes `bounds` from the positions.
  void RecalculateBounds();
  // Smooth normals: each vertex gets the area-weighted average of its triangles' normals.
  void RecalculateNormals();
  // Splits shared vertices so every triangle has its own three, with the face normal: the
  // faceted low-poly look on shaders without derivative-based flat shading.
  void MakeFlat();
  // Sets every vertex colour (fills the colour array).
  void SetColor(const Color& color);
  // Applies a matrix to positions and normals.
  void Transform(const Mat4& matrix);
  // Checks that every array has a vertex count of entries (or none), and that the indices are in
  // range and a multiple of three. False with a message naming the first fault.
  bool Validate(std::string* error = nullptr) const;
  bool IsSkinned() const { return !boneWeights.empty() && !boneIndices.empty(); }

  // Tells the renderer the arrays changed.
  void MarkChanged() { ++version_; }
  // False: once the renderer has the mesh on the GPU it drops the vertex arrays here (indices and
  // bounds stay), as for meshes that are only drawn, such as static batches. Such a mesh cannot
  // be uploaded again (by another renderer) and reads as having no vertices.
  bool readable = true;
  // Drops the vertex arrays (positions, normals, colours, uvs, skinning) and keeps the rest.
  void ReleaseVertexArrays();
  uint64_t Version() const { return version_; }
  // Internal: the GPU copy.
  GpuSlot& Gpu() const { return gpu_; }

 private:
  uint64_t version_ = 1;
  mutable GpuSlot gpu_;
};

}  // namespace engine
