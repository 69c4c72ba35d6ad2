#pragma once
#include <vector>

#include "engine/render/RenderComponent.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;

// Merges the static meshes under an object into one mesh per material, so a street of houses
// costs a few draw calls. Merged meshes live in the root's space, so the whole root may still
// move; parts must not move relative to it. A part that is deactivated or disabled, or outside a
// camera's frustum, is not drawn (its index range is skipped); the layer's cull distance applies
// to the batch as a whole.
class StaticBatching {
 public:
  // Combines the mesh renderers under `root` (active or not, skinned ones excepted) that share a
  // material. Returns the number of batches made (groups of one renderer are left alone).
  static int Combine(GameObject* root);
};

// The renderer of one static batch, made by StaticBatching::Combine on a child of the root.
class StaticBatchRenderer : public RenderComponent {
 public:
  struct Part {
    Ref<GameObject> object;
    MeshRenderer* renderer = nullptr;
    int indexStart = 0;
    int indexCount = 0;
    Bounds bounds;  // in the batch's space (the root's)
  };
  void Setup(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, std::vector<Part> parts);
  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
  int PartCount() const { return static_cast<int>(parts_.size()); }

  Bounds WorldBounds() const override;
  bool HasGeometry() const override { return mesh_ && !mesh_->indices.empty(); }
  void CollectDraws(std::vector<DrawItem>& out) override;
  void CollectDraws(std::vector<DrawItem>& out, const ViewCull& view) override;

 private:
  void Collect(std::vector<DrawItem>& out, const ViewCull* view);
  std::shared_ptr<Mesh> mesh_;
  std::vector<Part> parts_;
};

}  // namespace engine
