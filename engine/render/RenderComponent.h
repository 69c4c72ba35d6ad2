#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderComponent;
class ViewCull;

// One mesh drawn with one material: what a render component hands the renderer.
struct DrawItem {
  const Mesh* mesh = nullptr;
  Material* material = nullptr;
  Mat4 model{1.0f};
  // Index range of the mesh to draw (count -1: all).
  int indexStart = 0;
  int indexCount = -1;
  // Skinned draws: bone matrices (bone local-to-world × bind pose); the model is then identity.
  const std::vector<Mat4>* bones = nullptr;
  RenderComponent* owner = nullptr;
};

// Base of everything the renderer draws: mesh, skinned mesh, particle and trail renderers.
// Holds the materials; the object's layer decides which cameras and projectors see it.
// Every material in the list draws the whole mesh (a second material is an extra pass, such as
// an outline appended to a ball's materials).
class RenderComponent : public Component {
 public:
  RenderComponent();
  ~RenderComponent() override;

  // The shared materials, as assigned (changing one changes every renderer that shares it).
  const std::vector<std::shared_ptr<Material>>& GetSharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  std::shared_ptr<Material> GetSharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own copy of its first material, made on first call (later changes touch
  // only this renderer). nullptr when it has no material.
  std::shared_ptr<Material> GetMaterial();
  // Own copies of every material.
  const std::vector<std::shared_ptr<Material>>& GetMaterials();

  // World-space bounds of what it draws.
  virtual Bounds WorldBounds() const = 0;
  // Has something to draw (a mesh, live particles, trail points).
  virtual bool HasGeometry() const = 0;
  // Internal: appends what to draw this frame.
  virtual void CollectDraws(std::vector<DrawItem>& out) = 0;
  // Internal: the same for a camera that sees this renderer; a renderer made of parts leaves out
  // the parts the camera cannot see.
  virtual void CollectDraws(std::vector<DrawItem>& out, const ViewCull&) { CollectDraws(out); }
  // True to skip frustum and distance culling (a skinned mesh with updateWhenOffscreen).
  virtual bool AlwaysVisible() const { return false; }

  // Drawn through a static batch instead of on its own.
  bool IsStaticBatched() const { return staticBatched_; }
  void SetStaticBatched(bool batched) { staticBatched_ = batched; }

  // Every enabled renderer in an active object, in creation order (for the renderer system).
  static std::vector<RenderComponent*> Active();
  // The same into a list kept by the caller (no allocation once it has grown).
  static void Active(std::vector<RenderComponent*>& out);

 protected:
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> ownsMaterial_;
  bool staticBatched_ = false;
};

// Draws a mesh at its object's transform. A large mesh (a stretch of ground) is drawn in pieces
// that a camera tests one by one: runs of consecutive triangles with their own boxes, so the parts
// out of view are left out.
class MeshRenderer : public RenderComponent {
 public:
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  // Null for a static-batched renderer whose mesh was its alone (the batch draws it).
  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }

  Bounds WorldBounds() const override;
  bool HasGeometry() const override { return mesh_ && !mesh_->indices.empty(); }
  void CollectDraws(std::vector<DrawItem>& out) override;
  void CollectDraws(std::vector<DrawItem>& out, const ViewCull& view) override;

  // Meshes of at least this many triangles are drawn in pieces of kPieceTriangles.
  static constexpr int kPiecesFrom = 2048;
  static constexpr int kPieceTriangles = 256;

 private:
  friend class StaticBatching;
  // Once static-batched: drops the mesh if no one else holds it, keeping its bounds.
  void ReleaseMeshIfOnlyHolder();
  struct Piece {
    int indexStart, indexCount;
    Bounds bounds;  // in the mesh's space
  };
  void Emit(std::vector<DrawItem>& out, const Mat4& model, int indexStart, int indexCount);
  const std::vector<Piece>& Pieces();
  std::shared_ptr<Mesh> mesh_;
  std::optional<Bounds> releasedBounds_;  // the mesh's bounds, after it was let go
  std::vector<Piece> pieces_;
  const Mesh* piecesOf_ = nullptr;
  uint64_t piecesVersion_ = 0;
};

}  // namespace engine
