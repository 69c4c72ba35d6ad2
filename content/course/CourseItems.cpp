// The pick-up templates "Prefabs/MoneyItem" (a spinning gold coin) and "Prefabs/JumpItem" (a
// bouncer pad), and each road piece's detail objects "Prefabs/RoadsPoints/Road_i_point".
#include <string>

#include "content/ContentRegistry.h"
#include "content/course/Course.h"
#include "content/course/CourseKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "game/course/GameItemTool.h"
#include "game/presentation/PosAnima.h"
#include "game/presentation/RotationAnima.h"

namespace content::course {

namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Vec3;

// Coins share one mesh, built on the first call and kept by the static pointer for the rest of the
// run, even while no coin exists.
std::shared_ptr<engine::Mesh> CoinMesh() {
  static std::shared_ptr<engine::Mesh> mesh;
  if (!mesh) {
    Shape s;
    // The cylinders are turned by 90 degrees so that the coin stands on its edge with its faces
    // towards z.
    s.Add(MeshBuilder::Cylinder(1.2f, 1.2f, 0.3f, 14, colors::GoldRim), Vec3(0.0f), {90, 0, 0});
    // Narrower than the rim but thicker, 0.36 against 0.3, so the gold face stands out by 0.03 on
    // both sides. The bar in the middle is 0.42 thick and stands out by as much again.
    s.Add(MeshBuilder::Cylinder(0.95f, 0.95f, 0.36f, 14, colors::Gold), Vec3(0.0f), {90, 0, 0});
    s.Box({0, 0, 0}, {0.3f, 1.1f, 0.42f}, colors::GoldRim);
    mesh = s.Build();
  }
  return mesh;
}

// Built once and kept like the coin's mesh. The origin is on the ground under the pad's centre, so
// an item can be placed straight on a spawn point.
std::shared_ptr<engine::Mesh> PadMesh() {
  static std::shared_ptr<engine::Mesh> mesh;
  if (!mesh) {
    Shape s;
    s.Add(MeshBuilder::Torus(2.0f, 0.32f, 12, 4, Color::Hex(0x2F80ED)), {0, 0.9f, 0});
    s.Add(MeshBuilder::Cylinder(1.85f, 1.85f, 0.1f, 12, Color::Hex(0x1D2939)), {0, 0.9f, 0});
    // A little higher than the dark disc, so the coloured centre is not hidden in it.
    s.Add(MeshBuilder::Cylinder(0.8f, 0.8f, 0.12f, 12, colors::Accent), {0, 0.93f, 0});
    for (int i = 0; i < 4; ++i) {
      // Four legs at 45, 135, 225 and 315 degrees. They stand 1.75 from the centre, under the
      // ring, and reach from the ground to its middle at 0.9.
      const float a = glm::radians(45.0f + 90.0f * static_cast<float>(i));
      s.Box({std::cos(a) * 1.75f, 0.45f, std::sin(a) * 1.75f}, {0.25f, 0.9f, 0.25f}, Color::Hex(0x9AA4B0));
    }
    mesh = s.Build();
  }
  return mesh;
}

// The root holds the trigger and the item, and a child holds the visible coin. Spinning and
// bobbing move only the child, so the pick-up area stays still.
GameObject* BuildCoin(GameObject* parent) {
  GameObject* root = GameObject::Create("MoneyItem", parent);
  root->SetLayer(Layers::Near);
  auto* trigger = root->AddComponent<engine::SphereCollider>();
  // Twice the coin's radius, so a near miss still counts. Centred at 1.8, the sphere also reaches
  // below the ground and catches a rolling ball.
  trigger->SetRadius(2.4f);
  trigger->SetCenter({0, 1.8f, 0});
  trigger->SetTrigger(true);
  auto* item = root->AddComponent<GameItemTool>();
  item->CurItemType = GameItemTool::ItemType::Gold;
  item->TriggerCollider.Reset(trigger);
  GameObject* coin = MeshObject("Coin", root, CoinMesh(), {0, 1.8f, 0}, Layers::Near);
  auto* spin = coin->AddComponent<RotationAnima>();
  spin->IsY = true;
  spin->Speed = 120.0f;
  // Spin and bob run together on the same object, one changing its rotation and the other its
  // position.
  spin->IsWorldSpace = true;
  auto* bob = coin->AddComponent<PosAnima>();
  bob->IsY = true;
  // The coin's lower edge rests at 0.6, which leaves room for this offset above the ground.
  bob->Maxoffset = 0.5f;
  bob->Speed = 0.8f;
  bob->mCurStyle = PosAnima::Style::PingPong;
  return root;
}

GameObject* BuildPad(GameObject* parent) {
  GameObject* root = GameObject::Create("JumpItem", parent);
  root->SetLayer(Layers::Near);
  auto* trigger = root->AddComponent<engine::BoxCollider>();
  // The trigger reaches from the ground to 2.4, about twice the height of the ring, so a ball
  // coming down on the pad is caught before it touches the mesh.
  trigger->SetSize({4.6f, 2.4f, 4.6f});
  trigger->SetCenter({0, 1.2f, 0});
  trigger->SetTrigger(true);
  auto* item = root->AddComponent<GameItemTool>();
  item->CurItemType = GameItemTool::ItemType::Bouncer;
  item->TriggerCollider.Reset(trigger);
  // The pad has no solid collider, only the trigger on its root.
  MeshObject("Pad", root, PadMesh(), Vec3(0.0f), Layers::Near);
  return root;
}

// Small scattered things beside the road: bushes, rocks, flowers, fence posts, tinted by theme.
GameObject* BuildRoadPoint(GameObject* parent, int index) {
  // One tint for each road piece, in the same order as the themes in ThemeOf; only the bushes use
  // it.
  static const uint32_t tints[10] = {0x5DBB45, 0x6E7B8A, 0x4FB548, 0xD9A95B, 0xE3F1FF,
                                     0x7B8794, 0x6CC04A, 0x8FBF5A, 0x8D8173, 0x77B957};
  // Read without a check, so index must be one of the road pieces.
  const float length = kRoadPieceLengths[static_cast<size_t>(index)];
  // A sequence of its own, seeded by the index alone. A piece's details come out the same each
  // time they are built, and changes to the course's own dice do not affect them.
  uint32_t state = static_cast<uint32_t>(index) * 2246822519u + 7u;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  Shape s;
  const Color tint = Color::Hex(tints[index % 10]);
  // Both the kind and the side follow from i. Each of the four kinds comes twelve times, with
  // bushes and flowers at negative x and rocks and fences at positive x.
  for (int i = 0; i < 48; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    // Between 30 and 56 m from the centre line, just beyond the pavement's edge at 29.5.
    const float x = side * (30.0f + next() * 26.0f);
    const float z = next() * length;
    switch (i % 4) {
      case 0:  // bush
        // The radius varies from 1.2 to 2.2 while the centre stays at 0.6, so part of each bush is
        // below the ground.
        s.Add(MeshBuilder::Icosphere(1.2f + next(), 0, tint), {x, 0.6f, z});
        break;
      case 1:  // rock
        s.Add(MeshBuilder::Icosphere(0.8f, 0, Color::Hex(0xA7ADB5)), {x, 0.3f, z}, {0, next() * 90.0f, 0},
              {1.3f, 0.7f, 1.0f});
        break;
      case 2:  // flowers
        // Three blooms in a row, 0.7 apart, with the outer two in the same colour.
        for (int f = 0; f < 3; ++f)
          s.Add(MeshBuilder::Icosphere(0.3f, 0, Color::Hex(f % 2 ? 0xFF5FA2 : 0xFFD23F)), {x + f * 0.7f, 0.35f, z});
        break;
      default:  // fence posts along the pavement
        // Fences ignore the random x and keep to one line at 29.8. The posts stand at z, z + 2, z
        // + 4 and z + 6, and the rail of 6.2 m just covers them.
        for (int f = 0; f < 4; ++f) s.Box({side * 29.8f, 0.6f, z + f * 2.0f}, {0.2f, 1.2f, 0.2f}, Color::Hex(0xFFFFFF));
        s.Box({side * 29.8f, 1.0f, z + 3.0f}, {0.12f, 0.15f, 6.2f}, Color::Hex(0xFFFFFF));
        break;
    }
  }
  // Only drawn: the renderer may drop its vertices once uploaded.
  auto mesh = s.Build();
  mesh->readable = false;
  // Each call builds a new mesh, unlike the coin and the pad, so every copy of a piece's details
  // has its own.
  return MeshObject("Road_" + std::to_string(index) + "_point", parent, std::move(mesh), Vec3(0.0f), Layers::Near);
}

}  // namespace

}  // namespace content::course

// Only registers builders under their names. No mesh or object is made until a template is used.
LONGSHOT_CONTENT(CourseItems) {
  engine::Resources::RegisterTemplate("Prefabs/MoneyItem",
                                      [](engine::GameObject* parent) { return content::course::BuildCoin(parent); });
  engine::Resources::RegisterTemplate("Prefabs/JumpItem",
                                      [](engine::GameObject* parent) { return content::course::BuildPad(parent); });
  // The loop variable is captured by value, because the builder runs long after the loop has
  // ended. The name is the key other code looks up, so it must keep this exact form.
  for (int i = 0; i < static_cast<int>(content::kRoadPieceLengths.size()); ++i)
    engine::Resources::RegisterTemplate(
        "Prefabs/RoadsPoints/Road_" + std::to_string(i) + "_point",
        [i](engine::GameObject* parent) { return content::course::BuildRoadPoint(parent, i); });
}
