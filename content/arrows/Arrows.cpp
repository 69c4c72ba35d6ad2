// The arrow skins "Prefabs/Arrow/Arrow0" … "Arrow5": the game's timing cue, flat on the ground in
// front of the ball and pointing down the road; the child "arrowtra" turns with the sweep about
// the ball. Each is a bold filled shape in strong colours inside a dark outline, so it reads on
// the grass and on every ground of the road, and long and wide enough that its angle shows at a
// glance from the kicking camera's grazing view. It starts far enough ahead that it never
// crosses the ball on screen, and where the kicker's legs stand in front of it, it shows through
// them.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "content/arrows/ArrowContent.h"
#include "content/camera/CameraRig.h"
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

// Sizes in metres, in the arrow's own plane: x to the right, y down the road.
namespace shape {
// Where the shapes begin and end ahead of the ball's centre. From the kicking camera, ground
// closer than about 1.2 m ahead lies behind the ball on screen (the outline adds 0.16).
constexpr float kStart = 1.45f;
constexpr float kTip = 5.6f;
// The dark outline round every part, and how high the parts lie above the grass.
constexpr float kOutline = 0.16f;
constexpr float kLift = 0.03f;
constexpr float kThickness = 0.01f;
// How much of the arrow shows through the kicker's legs where they stand in front of it.
constexpr float kSeenThrough = 0.7f;
}  // namespace shape

const Color kInk = Color::Hex(0x1D2939);

// A part: an outline drawn in the xy plane (pointing +y) and its colour.
struct Part {
  std::vector<Vec2> outline;
  Color color;
};

// Twice the signed area (positive for counter-clockwise).
float Area2(const std::vector<Vec2>& p) {
  float a = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a;
}

// The outline grown outwards by `w` (mitred corners, the mitre held to 2.2 w at sharp tips).
std::vector<Vec2> Grow(std::vector<Vec2> p, float w) {
  if (Area2(p) < 0.0f) std::reverse(p.begin(), p.end());
  const size_t n = p.size();
  std::vector<Vec2> out(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec2 prev = p[(i + n - 1) % n], at = p[i], next = p[(i + 1) % n];
    auto outward = [](Vec2 a, Vec2 b) {
      const Vec2 e = glm::normalize(b - a);
      return Vec2(e.y, -e.x);  // right of the edge: outside for a counter-clockwise outline
    };
    const Vec2 n1 = outward(prev, at), n2 = outward(at, next);
    Vec2 bisector = n1 + n2;
    const float len = glm::length(bisector);
    bisector = len > 1e-4f ? bisector / len : n1;
    const float cosHalf = std::max(glm::dot(bisector, n1), 1.0f / 2.2f);
    out[i] = at + bisector * (w / cosHalf);
  }
  return out;
}

// A chevron "^" with its tip at y = tip: half-width w, arms t thick (along y).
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

// A flame: an arrow head whose tail licks back in three tongues.
std::vector<Vec2> Flame(float start, float length, float width, float scale) {
  const float neck = length - 1.6f * scale;
  const float s = scale;
  return {Vec2(0, length),
          Vec2(-width, neck),
          Vec2(-0.5f * width, neck + 0.1f * s),
          Vec2(-0.72f * width, start + 0.7f * s),
          Vec2(-0.3f * width, start + 1.2f * s),
          Vec2(0, start),
          Vec2(0.3f * width, start + 1.2f * s),
          Vec2(0.72f * width, start + 0.7f * s),
          Vec2(0.5f * width, neck + 0.1f * s),
          Vec2(width, neck)};
}

// A rounded dash along the arrow's axis, from y0 to y1.
std::vector<Vec2> Dash(float y0, float y1, float w) {
  return {Vec2(-w, y0), Vec2(w, y0), Vec2(w, y1), Vec2(0, y1 + w * 0.8f), Vec2(-w, y1)};
}

// Every part of skin `index`, outline parts first so the fills lie on them.
std::vector<Part> SkinParts(int index) {
  using namespace shape;
  std::vector<Part> fills;
  switch (index) {
    case 0: {  // bold orange chevron with a dashed lead (an orange light enough to read on asphalt)
      const Color orange = Color::Hex(0xFF9F1A);
      fills.push_back({Chevron(kTip, 1.35f, 0.95f), orange});
      fills.push_back({Dash(kStart, kStart + 0.55f, 0.22f), orange});
      fills.push_back({Dash(kStart + 1.05f, kStart + 1.6f, 0.22f), orange});
      break;
    }
    case 1:  // double yellow chevron
      fills.push_back({Chevron(kTip, 1.3f, 0.8f), Color::Hex(0xFFE14D)});
      fills.push_back({Chevron(kTip - 1.65f, 1.3f, 0.8f), Color::Hex(0xFFC93C)});
      break;
    case 2:  // flame: red tongues, an orange body, a yellow core
      fills.push_back({Flame(kStart, kTip, 1.3f, 1.0f), Color::Hex(0xE8322C)});
      fills.push_back({Flame(kStart + 0.55f, kTip - 0.35f, 0.85f, 0.75f), Color::Hex(0xFF8A1F)});
      fills.push_back({Flame(kStart + 1.25f, kTip - 0.8f, 0.42f, 0.45f), Color::Hex(0xFFE14D)});
      break;
    case 3:  // neon cyan: a bright core in a deeper rim
      fills.push_back({Arrow(kStart, kTip, 1.3f, 1.7f, 0.42f), Color::Hex(0x00B8D9)});
      fills.push_back({Arrow(kStart + 0.22f, kTip - 0.4f, 0.78f, 1.05f, 0.2f), Color::Hex(0x7DFBFF)});
      break;
    case 4:  // gold with a coin-rim edge
      fills.push_back({Arrow(kStart, kTip, 1.3f, 1.7f, 0.45f), Color::Hex(0xE39B17)});
      fills.push_back({Arrow(kStart + 0.2f, kTip - 0.35f, 0.85f, 1.1f, 0.26f), Color::Hex(0xFFC93C)});
      break;
    default: {  // rainbow chevrons, red at the tip
      static const std::array<uint32_t, 6> bow = {0xE8322C, 0xFF8A1F, 0xFFE14D, 0x38C95A, 0x2F6FE8, 0x9B59D6};
      for (int i = 0; i < 6; ++i)
        fills.push_back(
            {Chevron(kTip - 0.6f * static_cast<float>(i), 1.1f, 0.45f), Color::Hex(bow[static_cast<size_t>(i)])});
      break;
    }
  }
  std::vector<Part> parts;
  for (const Part& f : fills) parts.push_back({Grow(f.outline, kOutline), kInk});
  parts.insert(parts.end(), fills.begin(), fills.end());
  return parts;
}

// Lays a part flat on the ground (its outline's +y pointing down the road, +z), facing up.
std::shared_ptr<engine::Mesh> Flat(const Part& part, float lift) {
  auto mesh = engine::MeshBuilder::Extrude(part.outline, shape::kThickness, part.color);
  engine::Mat4 m = glm::translate(engine::Mat4(1.0f), Vec3(0, lift, 0)) *
                   glm::rotate(engine::Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0));
  mesh->Transform(m);
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<engine::Mesh> SkinMesh(int index) {
  static std::array<std::shared_ptr<engine::Mesh>, kArrowSkinCount> cache;
  auto& slot = cache[static_cast<size_t>(index)];
  if (slot) return slot;
  std::vector<std::shared_ptr<engine::Mesh>> meshes;
  const std::vector<Part> parts = SkinParts(index);
  // Later parts a little higher, so each fill lies on its outline.
  for (size_t i = 0; i < parts.size(); ++i)
    meshes.push_back(Flat(parts[i], shape::kLift + 0.005f * static_cast<float>(i)));
  std::vector<engine::MeshBuilder::Part> merge;
  for (const auto& m : meshes) merge.push_back({m.get(), engine::Mat4(1.0f), Color::White()});
  slot = engine::MeshBuilder::Merge(merge);
  slot->name = "Arrow" + std::to_string(index);
  return slot;
}

// Unlit, so the colours are the same whatever the sun. The first pass draws, faded, what the
// kicker's legs hide of the arrow (before the arrow is there to hide itself), then the arrow
// draws where nothing stands in front of it: it reads whole and still lies behind the legs.
std::vector<std::shared_ptr<engine::Material>> SkinMaterials(int index) {
  auto through = engine::Material::Create("Unlit/Transparent");
  through->name = "Arrow" + std::to_string(index) + " behind";
  through->SetColor("_Color", Color(1.0f, 1.0f, 1.0f, shape::kSeenThrough));
  through->SetRenderQueue(engine::RenderQueue::Geometry + 1);
  through->depthTest = engine::DepthTest::Greater;
  through->depthWrite = false;
  auto solid = engine::Material::Create("Unlit/Color");
  solid->name = "Arrow" + std::to_string(index);
  solid->SetRenderQueue(engine::RenderQueue::OpaqueLast);
  return {through, solid};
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

std::vector<engine::Color> ArrowSkinColours(int index) {
  std::vector<engine::Color> colours;
  if (index < 0 || index >= kArrowSkinCount) return colours;
  for (const Part& p : SkinParts(index))
    if (std::find(colours.begin(), colours.end(), p.color) == colours.end()) colours.push_back(p.color);
  return colours;
}

engine::GameObject* BuildArrowSkin(int index, engine::GameObject* parent) {
  if (index < 0 || index >= kArrowSkinCount) return nullptr;
  engine::BuildScope scope;
  engine::GameObject* root = engine::GameObject::Create("Arrow" + std::to_string(index), parent);
  engine::GameObject* turning = engine::GameObject::Create("arrowtra", root);
  auto* renderer = turning->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(SkinMesh(index));
  renderer->SetSharedMaterials(SkinMaterials(index));
  // Drawn by the camera that draws the kicker, after it.
  root->SetLayerRecursive(CameraLayers::Character);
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
