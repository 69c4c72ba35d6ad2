/*
 * Groups mesh renderers under a root by material and layer, merges each group into one mesh in the
 * root's space, and hands it to a renderer on a new child object. Each source renderer lives on as
 * an index range with its own bounds. When draws are collected, those ranges are checked against
 * their source objects and the view, and adjacent visible ones go out as one draw item.
 */
#include "engine/render/StaticBatching.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ViewCull.h"
#include "engine/scene/GameObject.h"

namespace engine {

int StaticBatching::Combine(GameObject* root) {
  if (!root) return 0;
  struct Key {
    Material* material;
    int layer;
    bool operator<(const Key& o) const { return material != o.material ? material < o.material : layer < o.layer; }
  };
  // Keys order materials by address, so the order in which batches are made can differ between
  // runs.
  std::map<Key, std::vector<MeshRenderer*>> groups;
  for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
    // Skipping renderers already marked keeps a second Combine on the same root from merging them
    // twice.
    if (r->IsStaticBatched() || !r->GetMesh() || r->GetMesh()->indices.empty()) continue;
    if (r->GetSharedMaterials().size() != 1 || !r->GetSharedMaterials()[0]) continue;
    groups[{r->GetSharedMaterials()[0].get(), r->gameObject().Layer()}].push_back(r);
  }
  const Mat4 rootInverse = root->transform().WorldToLocalMatrix();
  int made = 0;
  for (auto& [key, renderers] : groups) {
    // A lone renderer is left unmarked, so a later call can still group it.
    if (renderers.size() < 2) continue;
    std::vector<MeshBuilder::Part> parts;
    std::vector<StaticBatchRenderer::Part> ranges;
    int index = 0;
    for (MeshRenderer* r : renderers) {
      const Mat4 toRoot = rootInverse * r->transform().LocalToWorldMatrix();
      parts.push_back({r->GetMesh().get(), toRoot, Color::White()});
      const int count = static_cast<int>(r->GetMesh()->indices.size());
      // Ranges are recorded in the order the parts go to Merge: index counts 36, 24 and 36 give
      // starts 0, 36 and 60.
      ranges.push_back({Ref<GameObject>(&r->gameObject()), r, index, count, r->GetMesh()->bounds.Transformed(toRoot)});
      index += count;
      r->SetStaticBatched(true);
    }
    auto mesh = MeshBuilder::Merge(parts);
    mesh->name = "Combined Mesh (" + key.material->name + ")";
    // The batch is only drawn: its vertices need not stay here once the GPU has them. A part's
    // own mesh that nothing else holds is let go too (the renderer keeps its bounds).
    mesh->readable = false;
    // This has to follow Merge, because `parts` holds only raw mesh pointers.
    for (MeshRenderer* r : renderers) r->ReleaseMeshIfOnlyHolder();
    GameObject* holder = GameObject::Create("Combined Mesh", root);
    holder->SetLayer(key.layer);
    auto* batch = holder->AddComponent<StaticBatchRenderer>();
    batch->Setup(std::move(mesh), renderers[0]->GetSharedMaterials()[0], std::move(ranges));
    ++made;
  }
  return made;
}

void StaticBatchRenderer::Setup(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                                std::vector<Part> parts) {
  mesh_ = std::move(mesh);
  SetSharedMaterial(std::move(material));
  parts_ = std::move(parts);
}

Bounds StaticBatchRenderer::WorldBounds() const {
  if (!mesh_) return Bounds(transform().Position(), Vec3(0.0f));
  return mesh_->bounds.Transformed(transform().LocalToWorldMatrix());
}

void StaticBatchRenderer::CollectDraws(std::vector<DrawItem>& out) {
  Collect(out, nullptr);
}

void StaticBatchRenderer::CollectDraws(std::vector<DrawItem>& out, const ViewCull& view) {
  Collect(out, &view);
}

void StaticBatchRenderer::Collect(std::vector<DrawItem>& out, const ViewCull* view) {
  if (!mesh_ || materials_.empty() || !materials_[0]) return;
  const Mat4& model = transform().LocalToWorldMatrix();
  // Runs of consecutive visible parts become one draw each.
  int runStart = -1, runEnd = -1;
  auto flush = [&] {
    if (runStart < 0) return;
    DrawItem item;
    item.mesh = mesh_.get();
    item.material = materials_[0].get();
    item.model = model;
    item.indexStart = runStart;
    item.indexCount = runEnd - runStart;
    item.owner = this;
    out.push_back(item);
    runStart = runEnd = -1;
  };
  // Each part is tested against the frustum; the layer's cull distance was applied to the batch as
  // a whole by the renderer.
  for (const Part& p : parts_) {
    GameObject* obj = p.object.Get();
    // The object reference is tested first, so the raw renderer pointer is not read once the
    // object is gone. Part bounds are in the root's space and need `model` before the view test.
    const bool visible = obj && obj->ActiveInHierarchy() && p.renderer->Enabled() &&
                         (!view || view->InFrustum(view->Stretched(p.bounds.Transformed(model))));
    if (!visible) {
      flush();
      continue;
    }
    if (runStart < 0) runStart = p.indexStart;
    // Ranges lie back to back, so a run grows by moving its end. With ranges 0-36, 36-60 and
    // 60-96, hiding the middle one gives two draws of 36 indices; with all visible there is one of
    // 96.
    runEnd = p.indexStart + p.indexCount;
  }
  flush();
}

}  // namespace engine
