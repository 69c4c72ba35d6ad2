#pragma once
#include <memory>
#include <vector>

#include "engine/render/RenderComponent.h"
#include "engine/scene/Object.h"

namespace engine {

// Draws a mesh deformed by bones, skinned on the GPU: each vertex is moved by up to four bones
// (Mesh::boneIndices, Mesh::boneWeights) through bone local-to-world × the mesh's bind pose.
// Bones are bound at run time (a skin template binds itself to the shared skeleton by names).
// A bone whose object is destroyed holds its last pose. At most Shader::kMaxBones bones.
class SkinnedMeshRenderer : public RenderComponent {
 public:
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }

  // The bone array, in the order the mesh's bone indices and bind poses use.
  void SetBones(std::vector<Transform*> bones);
  const std::vector<Transform*>& Bones() const { return bones_; }
  // The transform the bounds follow (default: the bone array's first bone, else own transform).
  void SetRootBone(Transform* root);
  Transform* RootBone() const;

  // Keeps skinning and drawing while the bounds are outside the view.
  bool updateWhenOffscreen = false;
  // Bounds in the root bone's space used for culling; empty (zero size) means the box of the
  // bones' positions grown by the mesh's size, room for any pose.
  Bounds localBounds;

  // The current bone matrices (bone local-to-world × bind pose), as the GPU receives them.
  const std::vector<Mat4>& BoneMatrices();
  // Skins the positions on the CPU with the same rule the GPU uses (tests, picking, bounds).
  void ComputeSkinnedPositions(std::vector<Vec3>& out);

  Bounds WorldBounds() const override;
  bool HasGeometry() const override { return mesh_ && !mesh_->indices.empty(); }
  void CollectDraws(std::vector<DrawItem>& out) override;
  bool AlwaysVisible() const override { return updateWhenOffscreen; }

 private:
  void UpdateBoneMatrices();
  std::shared_ptr<Mesh> mesh_;
  std::vector<Transform*> bones_;
  std::vector<Ref<GameObject>> boneRefs_;
  Transform* rootBone_ = nullptr;
  Ref<GameObject> rootRef_;
  std::vector<Mat4> boneMatrices_;
  int64_t skinnedFrame_ = -1;
  const Mesh* checkedMesh_ = nullptr;  // mesh whose bone indices were checked against the bones
};

}  // namespace engine
