/*
 * Gathers primitive parts into one mesh skinned to the kicker's rest pose. A part is placed by its
 * bone's rest matrix and appended, then exactly those new vertices get bone indices and weights,
 * which keeps the vertex arrays equally long. The indices point into a bone list that grows in
 * order of first use, and the finished copy gets its bind poses in that same order.
 */
#include "content/characters/SkinMesh.h"

#include <algorithm>

#include "content/characters/Kicker.h"

namespace content {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

Mat4 At(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
  return engine::math::TRS(position, engine::math::Euler(eulerDegrees), scale);
}

// Bones are only ever appended, so an index already written into a vertex stays valid.
int SkinMesh::BoneIndex(const std::string& bone) {
  auto it = std::find(bones_.begin(), bones_.end(), bone);
  if (it != bones_.end()) return static_cast<int>(it - bones_.begin());
  bones_.push_back(bone);
  return static_cast<int>(bones_.size()) - 1;
}

void SkinMesh::Append(const engine::Mesh& part, const Mat4& meshMatrix, engine::Color color) {
  const uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
  // The inverse transpose keeps normals perpendicular to the surface under uneven scaling. It
  // needs a scale that is not zero on any axis.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(meshMatrix)));
  for (size_t i = 0; i < part.positions.size(); ++i) {
    mesh_.positions.push_back(Vec3(meshMatrix * Vec4(part.positions[i], 1.0f)));
    const Vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : Vec3(0, 1, 0);
    mesh_.normals.push_back(glm::normalize(n));
    const engine::Color c = i < part.colors.size() ? part.colors[i] * color : color;
    mesh_.colors.push_back(c);
    mesh_.uv0.push_back(i < part.uv0.size() ? part.uv0[i] : engine::Vec2(0));
  }
  // A mirroring placement turns the winding inside out; swap it back.
  const bool mirrored = glm::determinant(glm::mat3(meshMatrix)) < 0.0f;
  for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    mesh_.indices.push_back(base + part.indices[i]);
    mesh_.indices.push_back(base + part.indices[i + (mirrored ? 2 : 1)]);
    mesh_.indices.push_back(base + part.indices[i + (mirrored ? 1 : 2)]);
  }
}

void SkinMesh::Add(const engine::Mesh& part, const std::string& bone, const Mat4& local, engine::Color color) {
  const int index = BoneIndex(bone);
  const size_t first = mesh_.positions.size();
  Append(part, KickerRestMatrix(bone) * local, color);
  for (size_t i = first; i < mesh_.positions.size(); ++i) {
    mesh_.boneIndices.push_back(glm::ivec4(index, 0, 0, 0));
    mesh_.boneWeights.push_back(Vec4(1, 0, 0, 0));
  }
}

void SkinMesh::AddLimb(const engine::Mesh& part, const std::string& bone, const std::string& parent,
                       const std::string& child, const Mat4& local, engine::Color color, float blend) {
  const int self = BoneIndex(bone);
  const int up = parent.empty() ? -1 : BoneIndex(parent);
  const int down = child.empty() ? -1 : BoneIndex(child);
  const Vec3 top = Vec3(KickerRestMatrix(bone)[3]);
  const Vec3 bottom = child.empty() ? top : Vec3(KickerRestMatrix(child)[3]);
  const float length = glm::length(bottom - top);
  const Vec3 axis = length > 1e-6f ? (bottom - top) / length : Vec3(0, -1, 0);
  const size_t first = mesh_.positions.size();
  Append(part, KickerRestMatrix(bone) * local, color);
  for (size_t i = first; i < mesh_.positions.size(); ++i) {
    const float t = glm::dot(mesh_.positions[i] - top, axis);
    float wUp = 0.0f, wDown = 0.0f;
    // The weight is 0.5 at the joint and fades to 0 at the blend distance: with blend 0.07, a
    // vertex 0.035 below the joint gets 0.25. Neither neighbour can exceed 0.5, so the bone's own
    // weight never turns negative.
    if (up >= 0 && t < blend) wUp = 0.5f * std::clamp(1.0f - t / blend, 0.0f, 1.0f);
    if (down >= 0 && t > length - blend) wDown = 0.5f * std::clamp(1.0f - (length - t) / blend, 0.0f, 1.0f);
    // A missing neighbour is stored as index 0, which is harmless because its weight stays 0.
    mesh_.boneIndices.push_back(glm::ivec4(self, std::max(up, 0), std::max(down, 0), 0));
    mesh_.boneWeights.push_back(Vec4(1.0f - wUp - wDown, wUp, wDown, 0));
  }
}

std::shared_ptr<engine::Mesh> SkinMesh::Build() const {
  auto mesh = std::make_shared<engine::Mesh>(mesh_);
  mesh->name = name_;
  mesh->bindPoses.clear();
  // The inverse rest matrix takes a vertex from mesh space into the bone's space, so bones in
  // their rest pose leave the mesh as it was built.
  for (const std::string& bone : bones_) mesh->bindPoses.push_back(glm::inverse(KickerRestMatrix(bone)));
  mesh->RecalculateBounds();
  mesh->MarkChanged();
  return mesh;
}

}  // namespace content
