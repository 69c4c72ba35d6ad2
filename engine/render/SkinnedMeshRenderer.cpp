/*
 * Turns a set of bone transforms into skinning matrices and hands them to the renderer as draw
 * items, one for each material. SetBones() fixes the bone order; the matrices are then refreshed
 * at most once a frame through BoneMatrices(), which CollectDraws() calls before it points the
 * items at them. ComputeSkinnedPositions() applies the same matrices on the CPU. Bones are raw
 * pointers, each paired with a reference to its object that is tested before the pointer is used.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"

namespace engine {

void SkinnedMeshRenderer::SetBones(std::vector<Transform*> bones) {
  if (static_cast<int>(bones.size()) > Shader::kMaxBones)
    Log::Warn("SkinnedMeshRenderer: " + std::to_string(bones.size()) + " bones on '" + Name() + "', only " +
              std::to_string(Shader::kMaxBones) + " are used");
  bones_ = std::move(bones);
  // Forgets the checked mesh, so its indices are tested again against the new bone count.
  checkedMesh_ = nullptr;
  boneRefs_.clear();
  // Kept index for index with bones_; a null bone gets an empty reference and its matrix stays
  // identity.
  for (Transform* b : bones_) boneRefs_.emplace_back(b ? &b->gameObject() : nullptr);
  boneMatrices_.assign(bones_.size(), Mat4(1.0f));
  // No frame has this number, so the next BoneMatrices() recomputes even if it already ran this
  // frame.
  skinnedFrame_ = -1;
}

void SkinnedMeshRenderer::SetRootBone(Transform* root) {
  rootBone_ = root;
  rootRef_.Reset(root ? &root->gameObject() : nullptr);
}

Transform* SkinnedMeshRenderer::RootBone() const {
  if (rootBone_ && rootRef_) return rootBone_;
  if (!bones_.empty() && bones_[0] && boneRefs_[0]) return bones_[0];
  return &transform();
}

void SkinnedMeshRenderer::UpdateBoneMatrices() {
  boneMatrices_.resize(bones_.size(), Mat4(1.0f));
  for (size_t i = 0; i < bones_.size(); ++i) {
    if (!bones_[i] || !boneRefs_[i]) continue;  // destroyed: keeps its last matrix
    // A bone beyond the mesh's bind poses is used with an identity bind pose.
    const Mat4 bind = mesh_ && i < mesh_->bindPoses.size() ? mesh_->bindPoses[i] : Mat4(1.0f);
    boneMatrices_[i] = bones_[i]->LocalToWorldMatrix() * bind;
  }
}

const std::vector<Mat4>& SkinnedMeshRenderer::BoneMatrices() {
  if (skinnedFrame_ != Time::FrameCount()) {
    UpdateBoneMatrices();
    skinnedFrame_ = Time::FrameCount();
  }
  return boneMatrices_;
}

void SkinnedMeshRenderer::ComputeSkinnedPositions(std::vector<Vec3>& out) {
  out.clear();
  if (!mesh_) return;
  // Recomputes directly instead of going through the per-frame cache, so bones moved since the
  // last draw in the same frame are seen.
  UpdateBoneMatrices();
  const Mat4& model = transform().LocalToWorldMatrix();
  const bool skinned = mesh_->IsSkinned() && !bones_.empty();
  for (size_t v = 0; v < mesh_->positions.size(); ++v) {
    const Vec4 p(mesh_->positions[v], 1.0f);
    if (!skinned) {
      out.push_back(Vec3(model * p));
      continue;
    }
    const glm::ivec4 idx = mesh_->boneIndices[v];
    const Vec4 w = mesh_->boneWeights[v];
    Vec4 sum(0.0f);
    for (int k = 0; k < 4; ++k) {
      // Clamps an index outside the bound bones to the nearest valid one; the array is not empty
      // here because skinned requires bones.
      const int b = std::clamp(idx[k], 0, static_cast<int>(boneMatrices_.size()) - 1);
      sum += w[k] * (boneMatrices_[static_cast<size_t>(b)] * p);
    }
    out.push_back(Vec3(sum));
  }
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
  if (!mesh_) return Bounds(transform().Position(), Vec3(0.0f));
  Transform* root = RootBone();
  // Explicit bounds win over the mesh's own and the bones' box, and follow the root bone rather
  // than this object.
  if (glm::length(localBounds.extents) > 0.0f) return localBounds.Transformed(root->LocalToWorldMatrix());
  if (!mesh_->IsSkinned() || bones_.empty()) return mesh_->bounds.Transformed(transform().LocalToWorldMatrix());
  // The bones' box, grown by the mesh's size on every side: no vertex is farther from a bone.
  Bounds b(root->Position(), Vec3(0.0f));
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i] && boneRefs_[i]) b.Encapsulate(bones_[i]->Position());
  const Vec3 size = mesh_->bounds.Size();
  b.Expand(std::max({size.x, size.y, size.z}) * 2.0f);
  return b;
}

void SkinnedMeshRenderer::CollectDraws(std::vector<DrawItem>& out) {
  if (!mesh_) return;
  const bool skinned = mesh_->IsSkinned() && !bones_.empty();
  if (skinned && checkedMesh_ != mesh_.get()) {
    // Once a mesh: a vertex on a bone that is not bound would collapse to the origin.
    checkedMesh_ = mesh_.get();
    int highest = 0;
    for (const glm::ivec4& b : mesh_->boneIndices) highest = std::max({highest, b.x, b.y, b.z, b.w});
    // Indices start at 0, so with 20 bones the highest valid index is 19 and 20 already warns.
    if (highest >= static_cast<int>(bones_.size()))
      Log::Warn("SkinnedMeshRenderer '" + Name() + "': mesh " + mesh_->name + " uses bone " + std::to_string(highest) +
                " but " + std::to_string(bones_.size()) + " bones are bound");
  }
  // Called for its refresh; the items below point at the member itself, so it must not be resized
  // before they are drawn.
  if (skinned) BoneMatrices();
  for (const auto& m : materials_) {
    if (!m) continue;
    DrawItem item;
    item.mesh = mesh_.get();
    item.material = m.get();
    item.owner = this;
    // Bone matrices already lead to world space, so a skinned item gets no model matrix from here.
    if (skinned)
      item.bones = &boneMatrices_;
    else
      item.model = transform().LocalToWorldMatrix();
    out.push_back(item);
  }
}

}  // namespace engine
