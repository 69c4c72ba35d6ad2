// The course's shared materials and its low-poly props, each a few primitives merged into one mesh.
#include "content/course/CourseKit.h"

#include <array>
#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RuntimeState.h"
#include "game/ball/CheckOnCollision.h"

namespace content::course {

using engine::Color;
using engine::MeshBuilder;
using engine::Vec3;

// The matrix scales first, then turns, then moves, so the scale follows the part's own axes and
// the position is not affected by it. Returns the shape so that calls can be chained.
Shape& Shape::Add(std::shared_ptr<engine::Mesh> mesh, Vec3 position, Vec3 euler, Vec3 scale) {
  engine::Mat4 m = glm::translate(engine::Mat4(1.0f), position) * glm::mat4_cast(engine::math::Euler(euler));
  m = glm::scale(m, scale);
  parts_.push_back({std::move(mesh), m});
  return *this;
}

// The size goes into the box's mesh itself, so no scale is needed here.
Shape& Shape::Box(Vec3 centre, Vec3 size, Color color, Vec3 euler) {
  return Add(MeshBuilder::Box(size, color), centre, euler);
}

// The merge list holds plain pointers to meshes that parts_ keeps alive. The shape itself is
// unchanged.
std::shared_ptr<engine::Mesh> Shape::Build() const {
  std::vector<MeshBuilder::Part> parts;
  parts.reserve(parts_.size());
  for (const Item& item : parts_) parts.push_back({item.mesh.get(), item.matrix});
  return MeshBuilder::Merge(parts);
}

namespace {
// The materials the course's pieces share, and whether "Course/Upright" is registered: one set
// per runtime, like the shaders and materials themselves.
struct CourseKitStatics {
  // Weak pointers do not keep anything alive: when the last object using a material is gone it is
  // freed, and the next request makes a new one.
  std::weak_ptr<engine::Material> scenery;
  std::weak_ptr<engine::Material> cloud;
  // Meshes many props share (each kind has a few looks): built once while any prop holds them.
  std::map<std::pair<int, int>, std::weak_ptr<engine::Mesh>> shared;
};

// The mesh of look `look` of prop kind `kind`, built by `build` unless a prop holds it already.
template <class Build>
std::shared_ptr<engine::Mesh> SharedMesh(int kind, int look, Build build) {
  // A reference into a std::map stays valid when other entries are added, so the slot can be
  // written after build has run. A missing key creates an empty slot, which counts as not built.
  std::weak_ptr<engine::Mesh>& slot = engine::RuntimeState<CourseKitStatics>().shared[{kind, look}];
  // Locking gives the caller a real share in the mesh, so it cannot vanish between the check and
  // its use.
  if (auto mesh = slot.lock()) return mesh;
  auto mesh = build();
  // The slot only watches the mesh. The caller must store the returned pointer, or the mesh is
  // freed at once and built again next time.
  slot = mesh;
  return mesh;
}
}  // namespace

// Everything made by MeshObject uses this one material, so setting a property on it changes the
// whole course.
std::shared_ptr<engine::Material> SceneryMaterial() {
  std::weak_ptr<engine::Material>& shared = engine::RuntimeState<CourseKitStatics>().scenery;
  if (auto m = shared.lock()) return m;
  auto m = engine::Material::Create("Lit/VertexColor");
  shared = m;
  return m;
}

std::shared_ptr<engine::Material> UprightMaterial() {
  // The lit vertex-colour shader with the world's bend taken out (content/shaders/GameShaders.cpp).
  return engine::Material::Create("Course/Upright");
}

std::shared_ptr<engine::Material> CloudMaterial() {
  std::weak_ptr<engine::Material>& shared = engine::RuntimeState<CourseKitStatics>().cloud;
  if (auto m = shared.lock()) return m;
  auto m = engine::Material::Create("Lit/VertexColor");
  // This value is why clouds need a material of their own. Set on the shared scenery material, it
  // would apply to every prop.
  m->SetFloat("_Flat", 0.0f);
  shared = m;
  return m;
}

// Position and turn are relative to the parent. The object gets no collider; callers add one with
// AddBox where it is needed.
engine::GameObject* MeshObject(const std::string& name, engine::GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                               Vec3 position, int layer, Vec3 euler) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  object->SetLayer(layer);
  object->transform().SetLocalPosition(position);
  object->transform().SetLocalEulerAngles(euler);
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(std::move(mesh));
  renderer->SetSharedMaterial(SceneryMaterial());
  return object;
}

void AddBox(engine::GameObject* object, Vec3 centre, Vec3 size, bool trigger) {
  // Every call adds another collider and does not replace an earlier one. The ball door relies on
  // this for its two posts.
  auto* box = object->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(centre);
  box->SetTrigger(trigger);
}

void AddCounter(engine::GameObject* object, GameDefine::MISSIONTYPE kind) {
  // The counter goes on the object that carries the box, so call this with the same object as
  // AddBox.
  auto* counter = object->AddComponent<CheckOnCollision>();
  counter->StateOption = kind;
}

namespace {

template <size_t N>
Color Pick(const std::array<uint32_t, N>& options, int variant) {
  // Converting to an unsigned type first keeps the index valid even for a negative variant, and
  // any number wraps round the list.
  return Color::Hex(options[static_cast<size_t>(variant) % N]);
}

// A gable roof: a triangular prism along z.
std::shared_ptr<engine::Mesh> Roof(float width, float height, float depth, Color color) {
  // The base is centred on x at y = 0, so the roof is placed simply at the height of the walls.
  return MeshBuilder::Extrude({{-width / 2, 0.0f}, {width / 2, 0.0f}, {0.0f, height}}, depth, color);
}

}  // namespace

// The variant sets colours and size through different remainders, so they change out of step.
// Variant 5 gives the first wall colour, the second roof colour, width 16 and height 12. A new
// mesh is built on each call.
std::shared_ptr<engine::Mesh> HouseMesh(int variant) {
  const Color wall = Pick(std::array<uint32_t, 5>{0xFFE3B3, 0xF7B7A3, 0xB8E0F6, 0xFFF4D6, 0xD9C2F0}, variant);
  const Color roof = Pick(std::array<uint32_t, 4>{0xE85A4F, 0x5B6C8F, 0xC2703D, 0x3E8E7E}, variant);
  const float w = 12.0f + static_cast<float>(variant % 3) * 2.0f;
  const float h = 8.0f + static_cast<float>(variant % 2) * 4.0f;
  const float d = 10.0f;
  Shape s;
  s.Box({0, h / 2, 0}, {w, h, d}, wall);
  // 1.2 wider and deeper than the walls, so the eaves overhang by 0.6 all round.
  s.Add(Roof(w + 1.2f, 4.5f, d + 1.2f, roof), {0, h, 0});
  s.Box({0, 1.5f, -d / 2 - 0.05f}, {2.0f, 3.0f, 0.2f}, Color::Hex(0x8A5A3C));
  // Rows of windows go up in steps of 3.5 and stop 1 m below the roof: two rows for height 8 and
  // three for height 12.
  for (float x : {-w / 3, w / 3})
    for (float y = 2.5f; y < h - 1.0f; y += 3.5f)
      s.Box({x, y, -d / 2 - 0.05f}, {2.0f, 1.8f, 0.2f}, Color::Hex(0x7FD3FF));
  // The stack starts 1.5 above the walls, hidden inside the roof at this point, and ends level
  // with the ridge.
  s.Box({w / 4, h + 3.0f, 1.5f}, {1.4f, 3.0f, 1.4f}, Color::Hex(0x9A6B52));
  return s.Build();
}

std::shared_ptr<engine::Mesh> StreetLightMesh() {
  Shape s;
  s.Add(MeshBuilder::Cylinder(0.18f, 0.14f, 9.0f, 8, Color::Hex(0x4A5568)), {0, 4.5f, 0});
  // Arm and lamp reach out along +x only, and StreetLights turns the mesh to suit the side of the
  // road.
  s.Box({0.9f, 8.9f, 0}, {2.0f, 0.2f, 0.3f}, Color::Hex(0x4A5568));
  s.Box({1.8f, 8.7f, 0}, {0.8f, 0.35f, 0.6f}, Color::Hex(0xFFF2B0));
  return s.Build();
}

std::shared_ptr<engine::Mesh> TelephoneMesh() {
  Shape s;
  s.Box({0, 1.4f, 0}, {1.4f, 2.8f, 1.4f}, Color::Hex(0xD93636));
  s.Add(MeshBuilder::Box({1.5f, 0.3f, 1.5f}, Color::Hex(0xB52A2A)), {0, 2.95f, 0});
  // Panes on the two z faces only, standing out just enough not to be hidden in the body.
  for (float z : {-0.71f, 0.71f}) s.Box({0, 1.7f, z}, {1.0f, 1.4f, 0.05f}, Color::Hex(0xCFEFFF));
  return s.Build();
}

namespace {
std::shared_ptr<engine::Mesh> BuildCarMesh(int variant);
std::shared_ptr<engine::Mesh> BuildTreeMesh(int variant);
}  // namespace

// Variants that differ by six share a mesh. The first number names the prop kind and must differ
// from the one TreeMesh uses, or the two would be given each other's meshes.
std::shared_ptr<engine::Mesh> CarMesh(int variant) {
  // The look depends on the colour alone.
  return SharedMesh(0, static_cast<int>(static_cast<size_t>(variant) % 6), [variant] { return BuildCarMesh(variant); });
}

std::shared_ptr<engine::Mesh> TreeMesh(int variant) {
  // The look: the leaf colour, the height and the crown's kind.
  const int look = static_cast<int>(static_cast<size_t>(variant) % 4) * 100 + (variant % 3) * 10 + variant % 2;
  return SharedMesh(1, look, [variant] { return BuildTreeMesh(variant); });
}

namespace {

// The car faces +z and stands on y = 0. Its outer size fits the 2.3 by 2.4 by 4.7 box that
// Piece::Car adds.
std::shared_ptr<engine::Mesh> BuildCarMesh(int variant) {
  const Color body = Pick(std::array<uint32_t, 6>{0xFF5A5F, 0x3FA7F5, 0xFFC93C, 0x38C95A, 0xFFFFFF, 0x9B6BFF}, variant);
  const Color glass = Color::Hex(0x2C3E50);
  Shape s;
  s.Add(MeshBuilder::RoundedBox({2.2f, 1.1f, 4.6f}, 0.3f, 1, body), {0, 0.95f, 0});
  s.Add(MeshBuilder::RoundedBox({1.9f, 0.9f, 2.4f}, 0.25f, 1, body), {0, 1.85f, -0.2f});
  // The windscreen leans back by 20 degrees, while the rear window stands upright.
  s.Box({0, 1.85f, 1.02f}, {1.7f, 0.7f, 0.05f}, glass, {-20, 0, 0});
  s.Box({0, 1.85f, -1.42f}, {1.7f, 0.7f, 0.05f}, glass);
  // The wheels are turned about z so that their axles lie across the car. With radius and height
  // both 0.45 they just touch the ground.
  for (float x : {-1.05f, 1.05f})
    for (float z : {-1.5f, 1.5f})
      s.Add(MeshBuilder::Cylinder(0.45f, 0.45f, 0.35f, 8, Color::Hex(0x222831)), {x, 0.45f, z}, {0, 0, 90});
  // The lamps mark the front, on the +z end.
  for (float x : {-0.7f, 0.7f}) s.Box({x, 0.95f, 2.31f}, {0.4f, 0.25f, 0.05f}, Color::Hex(0xFFF7C2));
  return s.Build();
}

std::shared_ptr<engine::Mesh> BuildTreeMesh(int variant) {
  const Color leaf = Pick(std::array<uint32_t, 4>{0x4CB944, 0x3E9E3A, 0x6FCF4F, 0x2F8F46}, variant);
  // Heights are 6, 7.5 or 9, and all other parts are placed in proportion to them.
  const float h = 6.0f + static_cast<float>(variant % 3) * 1.5f;
  Shape s;
  // Half the tree's height long and centred at a quarter of it, so the trunk starts at the ground.
  s.Add(MeshBuilder::Cylinder(0.4f, 0.3f, h * 0.5f, 7, Color::Hex(0x8A5A3C)), {0, h * 0.25f, 0});
  // Even variants are conifers made of two overlapping cones, odd ones have a round crown made of
  // two balls.
  if (variant % 2 == 0) {
    s.Add(MeshBuilder::Cone(2.8f, h * 0.6f, 7, leaf), {0, h * 0.6f, 0});
    s.Add(MeshBuilder::Cone(2.1f, h * 0.45f, 7, leaf), {0, h * 0.85f, 0});
  } else {
    s.Add(MeshBuilder::Icosphere(2.6f, 1, leaf), {0, h * 0.7f, 0});
    s.Add(MeshBuilder::Icosphere(1.8f, 1, leaf), {0.9f, h * 0.9f, 0.4f});
  }
  return s.Build();
}

}  // namespace

std::shared_ptr<engine::Mesh> FlowerbedMesh(int variant) {
  Shape s;
  s.Box({0, 0.3f, 0}, {6.0f, 0.6f, 3.0f}, Color::Hex(0xB07A4F));
  s.Box({0, 0.62f, 0}, {5.6f, 0.1f, 2.6f}, Color::Hex(0x6B4A2F));
  static const std::array<uint32_t, 4> petals{0xFF5FA2, 0xFFD23F, 0xFF7A3C, 0xB06CFF};
  // Two rows of five. Adding the variant to i moves the colours along by one place for each step
  // in look.
  for (int i = 0; i < 10; ++i) {
    const float x = -2.4f + static_cast<float>(i % 5) * 1.2f;
    const float z = i < 5 ? -0.6f : 0.6f;
    s.Add(MeshBuilder::Icosphere(0.35f, 0, Pick(petals, variant + i)), {x, 0.95f, z});
  }
  return s.Build();
}

std::shared_ptr<engine::Mesh> LawnMesh() {
  Shape s;
  s.Box({0, 0.05f, 0}, {16.0f, 0.1f, 12.0f}, Color::Hex(0x8EDC5E));
  // Stripes 1.4 wide at steps of 2.8 leave equal bands of the lighter green between them.
  for (int i = 0; i < 6; ++i)
    s.Box({-7.0f + static_cast<float>(i) * 2.8f, 0.11f, 0}, {1.4f, 0.02f, 12.0f}, Color::Hex(0x7ACB4E));
  return s.Build();
}

std::shared_ptr<engine::Mesh> CactusMesh(int variant) {
  const Color green = Color::Hex(variant % 2 ? 0x4E9F3D : 0x5DB04A);
  // The stem is 4, 5 or 6 tall, and the arms are placed at fractions of that height.
  const float h = 4.0f + static_cast<float>(variant % 3);
  Shape s;
  s.Add(MeshBuilder::Capsule(0.6f, h, 8, 4, green), {0, h / 2, 0});
  s.Add(MeshBuilder::Capsule(0.4f, 2.0f, 8, 4, green), {1.0f, h * 0.55f, 0});
  // A short bar joins the right arm to the stem; the left one stands close enough to touch it.
  s.Box({0.6f, h * 0.4f, 0}, {1.0f, 0.5f, 0.5f}, green);
  s.Add(MeshBuilder::Capsule(0.35f, 1.6f, 8, 4, green), {-0.9f, h * 0.45f, 0});
  return s.Build();
}

std::shared_ptr<engine::Mesh> DuneMesh(int variant) {
  Shape s;
  const float r = 8.0f + static_cast<float>(variant % 3) * 3.0f;
  // A unit ball stretched to a flat oval and centred at ground level, so its lower half is out of
  // sight. Radius 8 gives a dune 16 long and 2.4 high.
  s.Add(MeshBuilder::Icosphere(1.0f, 1, Color::Hex(0xE9C178)), {0, 0, 0}, {0, static_cast<float>(variant) * 40.0f, 0},
        {r, r * 0.3f, r * 0.7f});
  return s.Build();
}

std::shared_ptr<engine::Mesh> WaterTankMesh() {
  Shape s;
  // Four legs 6 m tall carry the tank, which fills the space from 6 to 10 with its lid on top.
  for (float x : {-1.6f, 1.6f})
    for (float z : {-1.6f, 1.6f}) s.Box({x, 3.0f, z}, {0.3f, 6.0f, 0.3f}, Color::Hex(0x7B8794));
  s.Add(MeshBuilder::Cylinder(2.6f, 2.6f, 4.0f, 12, Color::Hex(0x5AB0E0)), {0, 8.0f, 0});
  s.Add(MeshBuilder::Cone(2.8f, 1.2f, 12, Color::Hex(0x3C7FB0)), {0, 10.6f, 0});
  return s.Build();
}

std::shared_ptr<engine::Mesh> IceFloeMesh(int variant) {
  Shape s;
  const float r = 5.0f + static_cast<float>(variant % 3) * 2.0f;
  // Both six-sided slabs get the same turn, or their corners would not line up. The lower one
  // continues below the ground in a darker blue.
  s.Add(MeshBuilder::Cylinder(r, r * 0.9f, 0.8f, 6, Color::Hex(0xF4FAFF)), {0, 0.4f, 0},
        {0, static_cast<float>(variant) * 17.0f, 0});
  s.Add(MeshBuilder::Cylinder(r * 0.9f, r, 0.6f, 6, Color::Hex(0xBFE6FA)), {0, -0.1f, 0},
        {0, static_cast<float>(variant) * 17.0f, 0});
  return s.Build();
}

std::shared_ptr<engine::Mesh> IceBlockMesh() {
  Shape s;
  // The two blocks are turned by different angles so that they look piled up and not cut from one
  // piece.
  s.Box({0, 1.5f, 0}, {3.0f, 3.0f, 3.0f}, Color::Hex(0xA8DDF7), {0, 20, 0});
  s.Box({0.8f, 3.6f, 0.3f}, {1.8f, 1.6f, 1.8f}, Color::Hex(0xCDEEFF), {0, 50, 0});
  return s.Build();
}

std::shared_ptr<engine::Mesh> ContainerMesh(int variant) {
  const Color c = Pick(std::array<uint32_t, 5>{0xE84A4A, 0x2F80ED, 0xFF8A1F, 0x27AE60, 0xF2C94C}, variant);
  // The ridges take the container's own colour, darkened by a fifth, so a new colour in the list
  // needs no partner.
  const Color ridge = Color::Lerp(c, Color::Black(), 0.2f);
  Shape s;
  s.Box({0, 1.3f, 0}, {2.6f, 2.6f, 12.0f}, c);
  // Each ridge is 0.1 wider than the body and shows by 0.05 on both long sides.
  for (int i = 0; i < 9; ++i) s.Box({0, 1.3f, -5.2f + static_cast<float>(i) * 1.3f}, {2.7f, 2.5f, 0.25f}, ridge);
  return s.Build();
}

std::shared_ptr<engine::Mesh> PlaneMesh() {
  const Color white = Color::Hex(0xF4F7FB);
  const Color blue = Color::Hex(0x2F80ED);
  Shape s;
  // A capsule stands upright by default, and the quarter turn lays it along z. The tail is at the
  // -z end, so the plane faces +z.
  s.Add(MeshBuilder::Capsule(2.2f, 30.0f, 14, 6, white), {0, 4.0f, 0}, {90, 0, 0});
  // The wing's span of 34 is the width of the collider that ThemeAirfield gives the plane.
  s.Box({0, 3.6f, 1.0f}, {34.0f, 0.5f, 6.0f}, white);
  s.Box({0, 4.6f, -13.0f}, {11.0f, 0.4f, 3.0f}, white);
  s.Box({0, 7.6f, -13.5f}, {0.5f, 6.0f, 3.5f}, blue);
  s.Box({0, 4.4f, 0}, {4.5f, 0.6f, 28.0f}, blue);
  for (float x : {-8.0f, 8.0f})
    s.Add(MeshBuilder::Cylinder(1.0f, 1.0f, 3.5f, 10, Color::Hex(0x9AA4B0)), {x, 2.6f, 2.0f}, {90, 0, 0});
  for (float z : {-6.0f, 8.0f}) s.Box({0, 1.0f, z}, {0.4f, 2.0f, 0.4f}, Color::Hex(0x444B55));
  return s.Build();
}

std::shared_ptr<engine::Mesh> RadarBaseMesh() {
  Shape s;
  s.Box({0, 2.0f, 0}, {5.0f, 4.0f, 5.0f}, Color::Hex(0xDDE3EA));
  // The mast ends at 8, and the dish is placed separately above it because it turns.
  s.Add(MeshBuilder::Cylinder(0.5f, 0.5f, 4.0f, 8, Color::Hex(0x7B8794)), {0, 6.0f, 0});
  return s.Build();
}

// Built round its own origin, which is the point it turns about. Moving the parts away from it
// would make the dish swing in a circle.
std::shared_ptr<engine::Mesh> RadarDishMesh() {
  Shape s;
  s.Add(MeshBuilder::Cone(4.0f, 1.6f, 14, Color::Hex(0xF4F7FB)), {0, 0, 0.6f}, {-90, 0, 0});
  s.Add(MeshBuilder::Cylinder(0.15f, 0.15f, 2.5f, 6, Color::Hex(0xE84A4A)), {0, 0, -0.6f}, {90, 0, 0});
  return s.Build();
}

std::shared_ptr<engine::Mesh> WindmillTowerMesh() {
  Shape s;
  s.Add(MeshBuilder::Cylinder(3.2f, 2.0f, 16.0f, 8, Color::Hex(0xF4EBDD)), {0, 8.0f, 0});
  s.Add(MeshBuilder::Cone(2.8f, 3.5f, 8, Color::Hex(0xC2703D)), {0, 17.7f, 0});
  // The door is on the -z side, the same side as the wheel.
  s.Box({0, 1.6f, -2.9f}, {1.6f, 3.2f, 0.3f}, Color::Hex(0x8A5A3C));
  return s.Build();
}

std::shared_ptr<engine::Mesh> WindmillWheelMesh() {
  Shape s;
  // The hub's axis lies along z, the axis that the wheel spins on.
  s.Add(MeshBuilder::Cylinder(0.7f, 0.7f, 1.0f, 8, Color::Hex(0x8A5A3C)), {0, 0, 0}, {90, 0, 0});
  for (int i = 0; i < 4; ++i) {
    const float a = static_cast<float>(i) * 90.0f;
    const float rad = glm::radians(a);
    // Each blade is centred 5 m out and 9 m long, so it runs from 0.5 to 9.5 and its inner end is
    // hidden in the hub. Turning by -a points its length away from the centre: at 90 degrees it
    // lies along +x.
    s.Box({std::sin(rad) * 5.0f, std::cos(rad) * 5.0f, -0.3f}, {1.8f, 9.0f, 0.15f}, Color::Hex(0xFFFFFF), {0, 0, -a});
  }
  return s.Build();
}

std::shared_ptr<engine::Mesh> FarmhouseMesh() {
  Shape s;
  s.Box({0, 4.0f, 0}, {14.0f, 8.0f, 10.0f}, Color::Hex(0xD64545));
  s.Add(Roof(15.0f, 5.0f, 11.0f, Color::Hex(0x5B4636)), {0, 8.0f, 0});
  s.Box({0, 2.5f, -5.05f}, {4.0f, 5.0f, 0.2f}, Color::Hex(0xFFFFFF));
  // The smaller red door stands 0.05 further out than the white panel, which then shows as a frame
  // round it.
  s.Box({0, 2.5f, -5.1f}, {3.4f, 4.4f, 0.2f}, Color::Hex(0xB33A3A));
  return s.Build();
}

std::shared_ptr<engine::Mesh> ChimneyMesh() {
  Shape s;
  s.Add(MeshBuilder::Cylinder(2.0f, 1.4f, 28.0f, 10, Color::Hex(0xB9A999)), {0, 14.0f, 0});
  // The rings are slightly wider than the tapering stack at their height, so they show as bands
  // round it.
  for (float y : {22.0f, 26.0f}) s.Add(MeshBuilder::Cylinder(1.62f, 1.55f, 1.2f, 10, Color::Hex(0xE84A4A)), {0, y, 0});
  s.Box({0, 1.5f, 0}, {6.0f, 3.0f, 6.0f}, Color::Hex(0x8D8173));
  return s.Build();
}

std::shared_ptr<engine::Mesh> ParkingMesh() {
  Shape s;
  s.Box({0, 0.06f, 0}, {30.0f, 0.12f, 22.0f}, Color::Hex(0x6B7480));
  for (int i = 0; i <= 6; ++i)
    s.Box({-13.5f + static_cast<float>(i) * 4.5f, 0.13f, -5.0f}, {0.25f, 0.02f, 8.0f}, colors::Lane);
  for (int i = 0; i <= 6; ++i)
    s.Box({-13.5f + static_cast<float>(i) * 4.5f, 0.13f, 5.0f}, {0.25f, 0.02f, 8.0f}, colors::Lane);
  s.Box({-16.0f, 2.5f, -11.0f}, {0.3f, 5.0f, 0.3f}, Color::Hex(0x4A5568));
  s.Box({-16.0f, 5.0f, -11.0f}, {2.2f, 2.2f, 0.2f}, Color::Hex(0x2F80ED));
  return s.Build();
}

std::shared_ptr<engine::Mesh> RubbleMesh(int variant) {
  Shape s;
  static const std::array<uint32_t, 4> tones{0xA39382, 0x8D8173, 0xC2B280, 0x7B8794};
  for (int i = 0; i < 5; ++i) {
    // Blocks lie on a circle of radius 2, about 75 degrees apart. The variant moves the start by
    // one block and the tones with it, so each look is the same ring turned and recoloured.
    const float a = static_cast<float>(i + variant) * 1.3f;
    s.Box({std::cos(a) * 2.0f, 0.6f + static_cast<float>(i % 2) * 0.5f, std::sin(a) * 2.0f}, {2.0f, 1.2f, 1.6f},
          Pick(tones, i + variant), {0, static_cast<float>(i) * 37.0f, static_cast<float>(i % 3) * 10.0f});
  }
  s.Box({0, 0.4f, 0}, {0.3f, 0.3f, 4.0f}, Color::Hex(0x8A5A3C), {0, 30, 0});
  return s.Build();
}

std::shared_ptr<engine::Mesh> BoardMesh() {
  // A ramp rising towards +z: a tilted deck with warning stripes on two supports.
  Shape s;
  // A turn of -14 degrees lifts the +z end: the 7 m deck climbs from about 0.05 to 1.75, which the
  // support under the high end has to match.
  s.Box({0, 0.9f, 0}, {8.0f, 0.3f, 7.0f}, Color::Hex(0xFFC93C), {-14, 0, 0});
  // The stripes take the same tilt as the deck and sit slightly higher, so they stay visible along
  // its full length.
  for (int i = 0; i < 4; ++i)
    s.Box({-3.0f + static_cast<float>(i) * 2.0f, 0.97f + 0.05f, 0}, {0.8f, 0.25f, 7.0f}, Color::Hex(0x1D2939),
          {-14, 0, 0});
  s.Box({0, 0.8f, 3.2f}, {8.0f, 1.6f, 0.4f}, Color::Hex(0x9AA4B0));
  return s.Build();
}

std::shared_ptr<engine::Mesh> GoalMesh() {
  const Color post = Color::Hex(0xFFFFFF);
  Shape s;
  // Posts at x = -8 and 8. The door's colliders and trigger in RoadFurniture are set to these
  // numbers.
  for (float x : {-8.0f, 8.0f}) s.Add(MeshBuilder::Cylinder(0.35f, 0.35f, 10.0f, 10, post), {x, 5.0f, 0});
  // The bar is 16.7 long, the 16 m between the posts' centres plus a radius at each end, so the
  // corners close.
  s.Add(MeshBuilder::Cylinder(0.35f, 0.35f, 16.7f, 10, post), {0, 10.0f, 0}, {0, 0, 90});
  // The net: a light grid behind the frame.
  const Color net = Color::Hex(0xDDE8F0);
  // The net hangs 3 m behind the frame on the +z side and is only drawn. A ball passing through
  // the opening is not stopped by it.
  for (int i = 0; i <= 8; ++i) s.Box({-8.0f + static_cast<float>(i) * 2.0f, 5.0f, 3.0f}, {0.08f, 10.0f, 0.08f}, net);
  for (int i = 0; i <= 5; ++i) s.Box({0, static_cast<float>(i) * 2.0f, 3.0f}, {16.0f, 0.08f, 0.08f}, net);
  for (float x : {-8.0f, 8.0f}) s.Box({x, 10.0f, 1.5f}, {0.2f, 0.2f, 3.0f}, post);
  return s.Build();
}

std::shared_ptr<engine::Mesh> CloudMesh(int variant) {
  Shape s;
  const Color white = Color::Hex(0xFFFFFF);
  const int puffs = 4 + variant % 3;
  for (int i = 0; i < puffs; ++i) {
    // Centres the row of puffs on x = 0. Four puffs stand at -10.5, -3.5, 3.5 and 10.5.
    const float x = (static_cast<float>(i) - static_cast<float>(puffs - 1) / 2.0f) * 7.0f;
    // Radii run from 6 to 10 in a mixed order; variant 0 gives 6, 8, 10 and 7. With 7 m between
    // centres, even two of the smallest overlap, so the cloud has no gaps.
    const float r = 6.0f + static_cast<float>((i * 7 + variant * 3) % 5);
    s.Add(MeshBuilder::Icosphere(r, 1, white), {x, static_cast<float>((i + variant) % 2) * 2.0f, 0}, {0, 0, 0},
          {1.0f, 0.75f, 0.6f});
  }
  return s.Build();
}

// The origin is at the foot of the pole, so the flag can be placed directly at a point on the
// ground.
std::shared_ptr<engine::Mesh> FlagMesh() {
  Shape s;
  s.Add(MeshBuilder::Cylinder(0.2f, 0.2f, 12.0f, 8, Color::Hex(0xF4F4F4)), {0, 6.0f, 0});
  s.Add(MeshBuilder::Icosphere(0.45f, 1, colors::Gold), {0, 12.2f, 0});
  // A two-tone pennant and the label board under it.
  s.Add(MeshBuilder::Extrude({{0.0f, 0.0f}, {6.0f, 1.6f}, {0.0f, 3.2f}}, 0.15f, colors::Accent), {0.2f, 8.6f, 0});
  // Thicker than the larger pennant, 0.2 against 0.15, so the gold shows on both sides.
  s.Add(MeshBuilder::Extrude({{0.0f, 0.0f}, {3.0f, 0.8f}, {0.0f, 1.6f}}, 0.2f, colors::Gold), {0.2f, 9.4f, 0});
  s.Box({0, 6.4f, 0.15f}, {7.6f, 2.4f, 0.2f}, Color::Hex(0x1D2939));
  // Lies in front of the dark board and is smaller, which leaves a dark frame. BuildCourse puts
  // the distance label in front of this face at the same height.
  s.Box({0, 6.4f, 0.05f}, {7.2f, 2.0f, 0.05f}, colors::Accent);
  s.Add(MeshBuilder::Cylinder(1.2f, 1.4f, 0.4f, 12, Color::Hex(0x9AA4B0)), {0, 0.2f, 0});
  return s.Build();
}

}  // namespace content::course
