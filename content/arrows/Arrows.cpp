// The arrow skins "Prefabs/Arrow/Arrow0" … "Arrow5": flat meshes on the ground in front of the
// ball, pointing down the road; the child "arrowtra" turns with the sweep about the ball.
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "content/arrows/ArrowContent.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "game/ball/ArrowAnimation.h"
#include "game/ball/ArrowItem.h"
#include "game/ball/SwingController.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Lays an outline drawn in the xy plane (pointing +y) flat on the ground, pointing +z.
std::shared_ptr<engine::Mesh> Flat(const std::vector<Vec2>& outline, Color color, float lift) {
  auto mesh = engine::MeshBuilder::Extrude(outline, 0.04f, color);
  engine::Mat4 m = glm::translate(engine::Mat4(1.0f), Vec3(0, lift, 0)) *
                   glm::rotate(engine::Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0));
  mesh->Transform(m);
  mesh->RecalculateBounds();
  return mesh;
}

// A chevron "^" with its tip at y = tip: half-width w, thickness t.
std::vector<Vec2> Chevron(float tip, float w, float t) {
  return {Vec2(0, tip),     Vec2(-w, tip - w),    Vec2(-w, tip - w - t),
          Vec2(0, tip - t), Vec2(w, tip - w - t), Vec2(w, tip - w)};
}

// A straight arrow from y = start to the tip at y = length.
std::vector<Vec2> Arrow(float start, float length, float headWidth, float headLength, float shaftWidth) {
  const float neck = length - headLength;
  return {Vec2(0, length),         Vec2(-headWidth, neck), Vec2(-shaftWidth, neck), Vec2(-shaftWidth, start),
          Vec2(shaftWidth, start), Vec2(shaftWidth, neck), Vec2(headWidth, neck)};
}

// A flame: an arrow whose tail licks back in three tongues.
std::vector<Vec2> Flame(float start, float length) {
  const float neck = length - 0.9f;
  return {Vec2(0, length),           Vec2(-0.65f, neck), Vec2(-0.3f, neck),        Vec2(-0.42f, start + 0.35f),
          Vec2(-0.2f, start + 0.7f), Vec2(0, start),     Vec2(0.2f, start + 0.7f), Vec2(0.42f, start + 0.35f),
          Vec2(0.3f, neck),          Vec2(0.65f, neck)};
}

std::vector<std::shared_ptr<engine::Mesh>> SkinMeshes(int index) {
  constexpr float lift = 0.03f;
  const float start = 0.55f;  // in front of the ball
  std::vector<std::shared_ptr<engine::Mesh>> parts;
  switch (index) {
    case 0:  // white chevron with a dotted lead
      parts.push_back(Flat(Chevron(3.2f, 0.75f, 0.42f), Color::Hex(0xF4F4F4), lift));
      for (int i = 0; i < 3; ++i) {
        const float y = start + 0.5f * static_cast<float>(i);
        parts.push_back(Flat({Vec2(-0.1f, y), Vec2(0.1f, y), Vec2(0.1f, y + 0.25f), Vec2(-0.1f, y + 0.25f)},
                             Color::Hex(0xF4F4F4, 0.8f), lift));
      }
      break;
    case 1:  // double yellow chevron
      parts.push_back(Flat(Chevron(3.3f, 0.8f, 0.36f), Color::Hex(0xFFE14D), lift));
      parts.push_back(Flat(Chevron(2.5f, 0.8f, 0.36f), Color::Hex(0xFFC93C), lift));
      break;
    case 2: {  // flame: red tail, orange body, yellow tip
      parts.push_back(Flat(Flame(start, 3.3f), Color::Hex(0xE84A4A), lift));
      parts.push_back(Flat(Arrow(start + 0.9f, 3.1f, 0.42f, 0.7f, 0.16f), Color::Hex(0xFF8A1F), lift + 0.01f));
      parts.push_back(Flat(Chevron(3.0f, 0.3f, 0.22f), Color::Hex(0xFFE14D), lift + 0.02f));
      break;
    }
    case 3:  // neon cyan: a bright core in a darker rim
      parts.push_back(Flat(Arrow(start, 3.3f, 0.78f, 0.95f, 0.26f), Color::Hex(0x0A7FA0), lift));
      parts.push_back(Flat(Arrow(start + 0.12f, 3.1f, 0.55f, 0.7f, 0.12f), Color::Hex(0x4FF8FF), lift + 0.01f));
      break;
    case 4:  // gold with a coin-rim edge
      parts.push_back(Flat(Arrow(start, 3.3f, 0.8f, 1.0f, 0.3f), Color::Hex(0xE39B17), lift));
      parts.push_back(Flat(Arrow(start + 0.1f, 3.12f, 0.6f, 0.78f, 0.2f), Color::Hex(0xFFC93C), lift + 0.01f));
      break;
    default: {  // rainbow chevrons
      static const std::array<uint32_t, 6> bow = {0xE84A4A, 0xFF8A1F, 0xFFE14D, 0x38C95A, 0x2F6FE8, 0x9B59D6};
      for (int i = 0; i < 6; ++i)
        parts.push_back(Flat(Chevron(1.2f + 0.42f * static_cast<float>(i), 0.72f, 0.3f),
                             Color::Hex(bow[static_cast<size_t>(5 - i)]), lift));
      break;
    }
  }
  return parts;
}

std::shared_ptr<engine::Mesh> SkinMesh(int index) {
  static std::array<std::shared_ptr<engine::Mesh>, kArrowSkinCount> cache;
  auto& slot = cache[static_cast<size_t>(index)];
  if (slot) return slot;
  std::vector<std::shared_ptr<engine::Mesh>> parts = SkinMeshes(index);
  std::vector<engine::MeshBuilder::Part> merge;
  for (const auto& p : parts) merge.push_back({p.get(), engine::Mat4(1.0f), Color::White()});
  slot = engine::MeshBuilder::Merge(merge);
  slot->name = "Arrow" + std::to_string(index);
  return slot;
}

// An upward arrow standing in the xy plane, for the hint arrows.
std::shared_ptr<engine::Mesh> HintMesh() {
  static std::shared_ptr<engine::Mesh> mesh = [] {
    auto m = engine::MeshBuilder::Extrude(Arrow(0.0f, 2.6f, 1.2f, 1.2f, 0.42f), 0.05f, Color::Hex(0xFFFFFF));
    m->RecalculateBounds();
    return m;
  }();
  return mesh;
}

}  // namespace

engine::GameObject* BuildArrowSkin(int index, engine::GameObject* parent) {
  if (index < 0 || index >= kArrowSkinCount) return nullptr;
  engine::BuildScope scope;
  engine::GameObject* root = engine::GameObject::Create("Arrow" + std::to_string(index), parent);
  engine::GameObject* turning = engine::GameObject::Create("arrowtra", root);
  auto* renderer = turning->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(SkinMesh(index));
  auto material = engine::Material::Create(index == 3 ? "Unlit/Color" : "Lit/VertexColor");
  material->name = "Arrow" + std::to_string(index);
  renderer->SetSharedMaterial(material);
  root->AddComponent<ArrowItem>()->arrowtra.Reset(turning);
  return root;
}

engine::GameObject* BuildSwing(engine::GameObject* parent) {
  engine::BuildScope scope;
  engine::GameObject* swing = engine::GameObject::Create("SwingController", parent);
  // On the hill top, under the ball on the tee.
  swing->transform().SetLocalPosition(Vec3(0.0f, 20.2f, 0.0f));
  swing->AddComponent<SwingController>();
  return swing;
}

engine::GameObject* BuildHintArrows(engine::GameObject* parent) {
  engine::BuildScope scope;
  engine::GameObject* root = engine::GameObject::Create("ArrowAnimation", parent);
  root->transform().SetLocalPosition(Vec3(1.3f, 20.3f, 0.6f));
  root->transform().SetLocalScale(Vec3(0.16f));
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* arrow = engine::GameObject::Create("Arrow_" + std::to_string(i), root);
    auto* renderer = arrow->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(HintMesh());
    auto material = engine::Material::Create("Unlit/Transparent");
    material->SetColor("_Color", Color::Hex(0xFFFFFF, 0.6f));
    renderer->SetSharedMaterial(material);
  }
  root->AddComponent<ArrowAnimation>();
  return root;
}

LONGSHOT_CONTENT(ArrowSkins) {
  for (int i = 0; i < kArrowSkinCount; ++i)
    engine::Resources::RegisterTemplate("Prefabs/Arrow/Arrow" + std::to_string(i),
                                        [i](engine::GameObject* parent) { return BuildArrowSkin(i, parent); });
}

}  // namespace content
