#pragma once
// Helpers the course's builders share: a shape made of primitive parts merged into one mesh, the
// shared scenery materials, and small object builders.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"
#include "game/shared/GameDefine.h"

namespace engine {
class GameObject;
class Material;
class PhysicMaterial;
}  // namespace engine

namespace content::course {

// Layers of the course.
struct Layers {
  static constexpr int Default = 0;
  static constexpr int Near = 14;       // small roadside things, pick-ups
  static constexpr int Receiver = 15;   // the ground: takes the projected shadows
  static constexpr int Buildings = 18;  // houses and big props
  static constexpr int Cars = 13;       // cars on the road: the ball's car layer (Ball::CAR_LAYER)
  static constexpr int Trees = 23;
};

// Palette.
namespace colors {
inline const engine::Color Asphalt = engine::Color::Hex(0x55606E);
inline const engine::Color Lane = engine::Color::Hex(0xF4F4F4);
inline const engine::Color Kerb = engine::Color::Hex(0xE84A4A);
inline const engine::Color Grass = engine::Color::Hex(0x79CF57);
inline const engine::Color Sand = engine::Color::Hex(0xF0CF86);
inline const engine::Color Snow = engine::Color::Hex(0xEEF4FF);
inline const engine::Color Water = engine::Color::Hex(0x3FB6E8);
inline const engine::Color Gold = engine::Color::Hex(0xFFC93C);
inline const engine::Color GoldRim = engine::Color::Hex(0xE39B17);
inline const engine::Color Accent = engine::Color::Hex(0xFF8A1F);
inline const engine::Color Pavement = engine::Color::Hex(0xC9CED6);
}  // namespace colors

// Primitive parts placed in one space and merged into a single mesh.
class Shape {
 public:
  Shape& Add(std::shared_ptr<engine::Mesh> mesh, engine::Vec3 position, engine::Vec3 euler = engine::Vec3(0.0f),
             engine::Vec3 scale = engine::Vec3(1.0f));
  Shape& Box(engine::Vec3 centre, engine::Vec3 size, engine::Color color, engine::Vec3 euler = engine::Vec3(0.0f));
  std::shared_ptr<engine::Mesh> Build() const;
  bool Empty() const { return parts_.empty(); }

 private:
  struct Item {
    std::shared_ptr<engine::Mesh> mesh;
    engine::Mat4 matrix;
  };
  std::vector<Item> parts_;
};

// The lit, flat-shaded vertex-colour material all static scenery shares (one batch per layer).
std::shared_ptr<engine::Material> SceneryMaterial();
// The same look drawn without the curved-world bend, for objects the game lowers itself.
std::shared_ptr<engine::Material> UprightMaterial();
// Unlit white puffs for the clouds.
std::shared_ptr<engine::Material> CloudMaterial();

// A child object drawing `mesh` with the scenery material, on `layer`.
engine::GameObject* MeshObject(const std::string& name, engine::GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                               engine::Vec3 position, int layer, engine::Vec3 euler = engine::Vec3(0.0f));
// Adds a solid box collider of `size` centred at `centre` (local).
void AddBox(engine::GameObject* object, engine::Vec3 centre, engine::Vec3 size, bool trigger = false);
// A roadside object whose hit counts the mission kind once per road arming.
void AddCounter(engine::GameObject* object, GameDefine::MISSIONTYPE kind);

// Props (meshes centred on x/z, standing on y = 0), varied by `variant`.
std::shared_ptr<engine::Mesh> HouseMesh(int variant);
std::shared_ptr<engine::Mesh> StreetLightMesh();
std::shared_ptr<engine::Mesh> TelephoneMesh();
std::shared_ptr<engine::Mesh> CarMesh(int variant);
std::shared_ptr<engine::Mesh> TreeMesh(int variant);
std::shared_ptr<engine::Mesh> FlowerbedMesh(int variant);
std::shared_ptr<engine::Mesh> LawnMesh();
std::shared_ptr<engine::Mesh> CactusMesh(int variant);
std::shared_ptr<engine::Mesh> DuneMesh(int variant);
std::shared_ptr<engine::Mesh> WaterTankMesh();
std::shared_ptr<engine::Mesh> IceFloeMesh(int variant);
std::shared_ptr<engine::Mesh> IceBlockMesh();
std::shared_ptr<engine::Mesh> ContainerMesh(int variant);
std::shared_ptr<engine::Mesh> PlaneMesh();
std::shared_ptr<engine::Mesh> RadarBaseMesh();
std::shared_ptr<engine::Mesh> RadarDishMesh();
std::shared_ptr<engine::Mesh> WindmillTowerMesh();
std::shared_ptr<engine::Mesh> WindmillWheelMesh();
std::shared_ptr<engine::Mesh> FarmhouseMesh();
std::shared_ptr<engine::Mesh> ChimneyMesh();
std::shared_ptr<engine::Mesh> ParkingMesh();
std::shared_ptr<engine::Mesh> RubbleMesh(int variant);
std::shared_ptr<engine::Mesh> BoardMesh();
std::shared_ptr<engine::Mesh> GoalMesh();
std::shared_ptr<engine::Mesh> CloudMesh(int variant);
std::shared_ptr<engine::Mesh> FlagMesh();

}  // namespace content::course
