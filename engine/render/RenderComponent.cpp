#include "engine/render/RenderComponent.h"

#include "engine/render/Registry.h"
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
  if (!mesh_) return Bounds(transform().Position(), Vec3(0.0f));
  return mesh_->bounds.Transformed(transform().LocalToWorldMatrix());
}

void MeshRenderer::CollectDraws(std::vector<DrawItem>& out) {
  if (!mesh_) return;
  const Mat4& model = transform().LocalToWorldMatrix();
  for (const auto& m : materials_) {
    if (!m) continue;
    DrawItem item;
    item.mesh = mesh_.get();
    item.material = m.get();
    item.model = model;
    item.owner = this;
    out.push_back(item);
  }
}

}  // namespace engine
