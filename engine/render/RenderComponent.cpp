/*
 * Registers live renderers, manages their material slots and produces the draw items of mesh
 * renderers. Materials start out shared; the first request for an own copy clones the material and
 * flags its slot, so later requests return the same clone. A mesh renderer emits one item per
 * non-null material, covering the whole mesh or, when given a view, the visible runs of a large
 * mesh's pieces.
 */
#include "engine/render/RenderComponent.h"

#include <algorithm>
#include <limits>

#include "engine/render/Registry.h"
#include "engine/render/ViewCull.h"
#include "engine/scene/GameObject.h"

namespace engine {

RenderComponent::RenderComponent() {
  InstanceRegistry<RenderComponent>::Add(this);
}
RenderComponent::~RenderComponent() {
  InstanceRegistry<RenderComponent>::Remove(this);
}

std::vector<RenderComponent*> RenderComponent::Active() {
  return InstanceRegistry<RenderComponent>::Active();
}

void RenderComponent::Active(std::vector<RenderComponent*>& out) {
  InstanceRegistry<RenderComponent>::Active(out);
}

void RenderComponent::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  // Newly assigned materials count as shared, so the next GetMaterial clones again instead of
  // changing them for everyone.
  ownsMaterial_.assign(materials_.size(), false);
}

void RenderComponent::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    ownsMaterial_.assign(1, false);
  } else {
    materials_[0] = std::move(material);
    ownsMaterial_.resize(materials_.size(), false);
    ownsMaterial_[0] = false;
  }
}

std::shared_ptr<Material> RenderComponent::GetMaterial() {
  if (materials_.empty() || !materials_[0]) return nullptr;
  // Derived classes can change materials_ directly, so the flags are matched to its length first;
  // added slots count as shared.
  ownsMaterial_.resize(materials_.size(), false);
  if (!ownsMaterial_[0]) {
    materials_[0] = materials_[0]->Clone();
    materials_[0]->name += " (Instance)";
    ownsMaterial_[0] = true;
  }
  return materials_[0];
}

const std::vector<std::shared_ptr<Material>>& RenderComponent::GetMaterials() {
  ownsMaterial_.resize(materials_.size(), false);
  for (size_t i = 0; i < materials_.size(); ++i)
    if (materials_[i] && !ownsMaterial_[i]) {
      materials_[i] = materials_[i]->Clone();
      materials_[i]->name += " (Instance)";
      ownsMaterial_[i] = true;
    }
  return materials_;
}

Bounds MeshRenderer::WorldBounds() const {
  if (!mesh_ && releasedBounds_) return releasedBounds_->Transformed(transform().LocalToWorldMatrix());
  if (!mesh_) return Bounds(transform().Position(), Vec3(0.0f));
  return mesh_->bounds.Transformed(transform().LocalToWorldMatrix());
}

void MeshRenderer::ReleaseMeshIfOnlyHolder() {
  // A count of one means this renderer is the sole holder. The bounds are saved before the reset
  // because WorldBounds still needs them.
  if (!mesh_ || mesh_.use_count() != 1) return;
  releasedBounds_ = mesh_->bounds;
  mesh_.reset();
  pieces_.clear();
  piecesOf_ = nullptr;
}

void MeshRenderer::Emit(std::vector<DrawItem>& out, const Mat4& model, int indexStart, int indexCount) {
  for (const auto& m : materials_) {
    if (!m) continue;
    DrawItem item;
    item.mesh = mesh_.get();
    item.material = m.get();
    item.model = model;
    item.indexStart = indexStart;
    item.indexCount = indexCount;
    item.owner = this;
    out.push_back(item);
  }
}

void MeshRenderer::CollectDraws(std::vector<DrawItem>& out) {
  if (!mesh_) return;
  Emit(out, transform().LocalToWorldMatrix(), 0, -1);
}

const std::vector<MeshRenderer::Piece>& MeshRenderer::Pieces() {
  // Callers must have checked that mesh_ is set. The cache holds only while both the mesh address
  // and its version match.
  if (piecesOf_ == mesh_.get() && piecesVersion_ == mesh_->Version()) return pieces_;
  piecesOf_ = mesh_.get();
  piecesVersion_ = mesh_->Version();
  pieces_.clear();
  const std::vector<uint32_t>& indices = mesh_->indices;
  const std::vector<Vec3>& positions = mesh_->positions;
  const size_t triangles = indices.size() / 3;
  // An empty list tells CollectDraws to draw the mesh whole.
  if (triangles < static_cast<size_t>(kPiecesFrom)) return pieces_;
  // A mesh of 2100 triangles gives eight pieces of 256 and a last one of 52.
  for (size_t first = 0; first < triangles; first += kPieceTriangles) {
    const size_t last = std::min(triangles, first + kPieceTriangles);
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    bool valid = true;
    for (size_t i = first * 3; i < last * 3; ++i) {
      if (indices[i] >= positions.size()) {
        valid = false;  // an index out of range: drawn whole, as the renderer would
        break;
      }
      lo = glm::min(lo, positions[indices[i]]);
      hi = glm::max(hi, positions[indices[i]]);
    }
    if (!valid) {
      // Drops the pieces already built too, since a partial list would leave the rest of the mesh
      // undrawn.
      pieces_.clear();
      break;
    }
    pieces_.push_back({static_cast<int>(first * 3), static_cast<int>((last - first) * 3), Bounds::FromMinMax(lo, hi)});
  }
  return pieces_;
}

void MeshRenderer::CollectDraws(std::vector<DrawItem>& out, const ViewCull& view) {
  if (!mesh_) return;
  const Mat4& model = transform().LocalToWorldMatrix();
  const std::vector<Piece>& pieces = Pieces();
  if (pieces.empty()) {
    Emit(out, model, 0, -1);
    return;
  }
  // Runs of consecutive pieces in view become one draw each.
  int runStart = -1, runEnd = -1;
  for (const Piece& p : pieces) {
    // If pieces 0, 1 and 3 are visible and 2 is not, the draws are indices 0 to 1535 and then 768
    // more from 2304. Merging works because the pieces cover the index list in order without gaps.
    if (!view.InFrustum(view.Stretched(p.bounds.Transformed(model)))) {
      if (runStart >= 0) Emit(out, model, runStart, runEnd - runStart);
      runStart = -1;
      continue;
    }
    if (runStart < 0) runStart = p.indexStart;
    runEnd = p.indexStart + p.indexCount;
  }
  // Closes a run that reaches the last piece.
  if (runStart >= 0) Emit(out, model, runStart, runEnd - runStart);
}

}  // namespace engine
