// The course: the start hill, ten themed road pieces with their props, cars, boards, spawn points
// and ball doors, the road builder with side walls and clouds, the pick-up spawner and the record
// flag.
#include "content/course/Course.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/course/CourseKit.h"
#include "content/course/CourseSky.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "game/ball/Ball.h"
#include "game/course/BestFlagObj.h"
#include "game/course/CombinedDynamic.h"
#include "game/course/GameItemTool.h"
#include "game/course/ItemPosInfo.h"
#include "game/course/ItemsToolManager.h"
#include "game/course/RoadBoardItem.h"
#include "game/course/RoadManager.h"
#include "game/course/RoadPart.h"
#include "game/course/WorldLabel.h"
#include "game/presentation/RotationAnima.h"

namespace content {

namespace {

using course::AddBox;
using course::AddCounter;
using course::Layers;
using course::MeshObject;
using course::Shape;
using engine::Color;
using engine::GameObject;
using engine::Vec3;
namespace colors = course::colors;

// A small deterministic sequence, so the course is the same on every run.
struct Dice {
  // The whole sequence lives in this one word, so copying a Dice copies its place in the sequence.
  uint32_t state;
  // Unsigned arithmetic wraps, and the multiplier is odd, so two different seeds give two
  // different states. Seed 0 starts from state 1.
  explicit Dice(uint32_t seed) : state(seed * 2654435761u + 1u) {}
  // Steps the state and returns a value from 0 up to but not including 1.
  float Next() {
    state = state * 1664525u + 1013904223u;
    // Keeping the top 24 bits makes the result exact, since a float holds 24 significant bits: the
    // largest value is 16777215 / 16777216, still below 1. Dividing the full 32 bits could round
    // up to 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
  // Gives 0 to n - 1, so n must be positive. With n = 3, a draw of 0.5 becomes 1.5 and is cut to
  // 1.
  int Int(int n) { return static_cast<int>(Next() * static_cast<float>(n)) % n; }
};

// One road piece under construction.
struct Piece {
  // Besides naming the piece, the index picks its length, theme and seed, and shifts lanes, car
  // colours and prop looks so that neighbouring pieces differ.
  int index = 0;
  float length = 0.0f;
  // Props are placed relative to the root, so z runs from 0 to length inside each piece wherever
  // the piece stands.
  GameObject* root = nullptr;
  GameObject* near = nullptr;
  GameObject* buildings = nullptr;
  GameObject* trees = nullptr;
  GameObject* cars = nullptr;
  // Holds parts that turn by themselves, such as radar dishes and windmill wheels. It is the one
  // holder made without batching.
  GameObject* moving = nullptr;
  RoadPart* part = nullptr;
  // One sequence serves the ground pattern, the theme and its prop turns in order, so an added or
  // removed draw changes everything placed after it in the piece. BuildPiece replaces this start
  // value before the first draw.
  Dice dice{0};
  // Runs on through the theme's cars and the traffic. It numbers the names, picks the colour and,
  // by being odd or even, decides where a car's collider sits.
  int carCount = 0;

  // Needs root to be set first. The layer given here is also the one that Prop reads back for
  // everything it puts in the holder.
  GameObject* Holder(const char* name, int layer, bool batched) {
    GameObject* holder = GameObject::Create(name, root);
    holder->SetLayer(layer);
    if (batched) holder->AddComponent<CombinedDynamic>();
    return holder;
  }

  // A roadside prop with a solid box and its mission counter.
  GameObject* Prop(GameObject* holder, const char* name, std::shared_ptr<engine::Mesh> mesh, Vec3 pos, float yaw,
                   Vec3 boxCentre, Vec3 boxSize, GameDefine::MISSIONTYPE kind) {
    // The prop takes the holder's layer, so moving a prop to another holder also changes its
    // layer.
    GameObject* prop = MeshObject(name, holder, std::move(mesh), pos, holder->Layer(), {0, yaw, 0});
    AddBox(prop, boxCentre, boxSize);
    // A prop of kind INVALID stays solid but gets no counter.
    if (kind != GameDefine::INVALID) AddCounter(prop, kind);
    return prop;
  }

  // A car on the road, tagged "Cars": its collider on the car itself, or (every other car) on a
  // child body.
  GameObject* Car(float x, float z, float yaw, bool hidden = false) {
    // Hidden cars take a number too, so the names stay unique within the piece and the two layouts
    // keep alternating.
    const int n = carCount++;
    GameObject* car;
    if (n % 2 == 0) {
      car = MeshObject("Car_" + std::to_string(n), cars, course::CarMesh(n + index), {x, 0, z}, Layers::Cars,
                       {0, yaw, 0});
      AddBox(car, {0, 1.2f, 0}, {2.3f, 2.4f, 4.7f});
    } else {
      // In the odd layout the root carries only the position and the tag, while mesh and box sit
      // on the child. Code that starts from the collider has to go up to the parent to find the
      // "Cars" tag.
      car = GameObject::Create("Car_" + std::to_string(n), cars);
      car->SetLayer(Layers::Cars);
      car->transform().SetLocalPosition({x, 0, z});
      car->transform().SetLocalEulerAngles({0, yaw, 0});
      GameObject* body = MeshObject("Body", car, course::CarMesh(n + index), Vec3(0.0f), Layers::Cars);
      AddBox(body, {0, 1.2f, 0}, {2.3f, 2.4f, 4.7f});
    }
    // The tag goes on the root in both layouts; the child body stays untagged.
    car->SetTag("Cars");
    // A hidden car is built in full and then listed in HideObjs, so part must be set before the
    // first such call.
    if (hidden) part->HideObjs.emplace_back(car);
    return car;
  }

  // Both sides of the road at distance |x| from the centre line.
  template <class Fn>
  void BothSides(float spacing, float xMin, float xMax, Fn&& place) {
    // Rows start half a spacing in and stop 4 m before the end. With length 240 and spacing 34
    // they stand at z = 17, 51 and so on to 221: seven rows, fourteen calls. Each spot then shifts
    // along z by up to a fifth of the spacing, and x reaches the callback already signed for its
    // side.
    for (float z = spacing * 0.5f; z < length - 4.0f; z += spacing)
      for (float side : {-1.0f, 1.0f})
        place(side, side * dice.Range(xMin, xMax), z + dice.Range(-spacing * 0.2f, spacing * 0.2f));
  }
};

// Lays the piece's flat surfaces as thin boxes in one mesh. Their heights differ by centimetres so
// that overlapping paint stays visible: asphalt tops out at y = 0, lane lines at 0.02 and
// crossings at 0.025. Sideways the strips meet edge to edge: pavement ends at x = 29.5, near
// ground runs from there to 99.5 and far ground on to 559.5.
void BuildGround(Piece& p, Color ground, Color farGround) {
  Shape s;
  const float L = p.length;
  const float mid = L * 0.5f;
  s.Box({0, -0.1f, mid}, {40.0f, 0.2f, L}, colors::Asphalt);
  // Dashes 6 m long at 15 m steps. The three lines cut the 40 m road into four 10 m lanes, whose
  // centres are the -15, -5, 5 and 15 used in RoadFurniture.
  for (float z = 4.0f; z < L; z += 15.0f)
    for (float x : {-10.0f, 0.0f, 10.0f}) s.Box({x, 0.01f, z}, {0.35f, 0.02f, 6.0f}, colors::Lane);
  for (float x : {-19.2f, 19.2f}) s.Box({x, 0.01f, mid}, {0.3f, 0.02f, L}, colors::Lane);
  int stripe = 0;
  // Blocks 3 m long at 3 m steps, the first centred at 1.5, leave no gaps. Even blocks are white
  // and odd ones take the kerb colour.
  for (float z = 1.5f; z < L; z += 3.0f, ++stripe)
    for (float x : {-20.5f, 20.5f})
      s.Box({x, 0.12f, z}, {1.0f, 0.25f, 3.0f}, stripe % 2 ? colors::Kerb : Color::Hex(0xF4F4F4));
  for (float x : {-25.0f, 25.0f}) s.Box({x, 0.05f, mid}, {9.0f, 0.12f, L}, colors::Pavement);
  // Each crossing is painted 6 m before the spot where RoadFurniture puts a crossing car, at 0.45
  // and 0.65 of the length. Change both together.
  for (float z : {L * 0.45f - 6.0f, L * 0.65f - 6.0f})
    for (float x = -18.0f; x <= 18.0f; x += 3.0f) s.Box({x, 0.015f, z}, {1.6f, 0.02f, 3.5f}, colors::Lane);
  for (float side : {-1.0f, 1.0f}) {
    s.Box({side * 64.5f, -0.02f, mid}, {70.0f, 0.1f, L}, ground);
    s.Box({side * 329.5f, -0.04f, mid}, {460.0f, 0.1f, L}, farGround);
  }
  // The far ground's pattern (fields, plots, floes), flat on the ground layer so it still shows
  // from high up, where the roadside props are culled.
  const Color shades[3] = {Color::Lerp(farGround, Color::White(), 0.18f), Color::Lerp(farGround, Color::Black(), 0.12f),
                           Color::Lerp(ground, farGround, 0.5f)};
  // Plots are at most 60 m by 45 m on a grid of 70 m by 50 m, so those on one side cannot overlap.
  // They start at x = 110, beyond the near ground's edge at 99.5.
  for (float side : {-1.0f, 1.0f})
    for (float z = 10.0f; z < L - 20.0f; z += 50.0f)
      for (float x = 110.0f; x < 520.0f; x += 70.0f) {
        // Leaves about a third of the grid empty. A skipped cell uses one draw, a filled one uses
        // four.
        if (p.dice.Next() < 0.35f) continue;
        const float w = p.dice.Range(30.0f, 60.0f), d = p.dice.Range(25.0f, 45.0f);
        s.Box({side * (x + w * 0.5f), -0.015f, z + d * 0.5f}, {w, 0.05f, d}, shades[p.dice.Int(3)]);
      }
  // Only drawn (the road's colliders are boxes): the renderer may drop its vertices once uploaded.
  auto mesh = s.Build();
  mesh->readable = false;
  MeshObject("Ground", p.root, std::move(mesh), Vec3(0.0f), Layers::Receiver);
}

// ---- Themes: props carrying the piece's roadside mission kinds ----

void StreetLights(Piece& p, float spacing) {
  // The lamp's arm points along +x in its mesh, so it reaches over the road from the left side as
  // it is and needs half a turn on the right.
  for (float z = spacing * 0.5f; z < p.length; z += spacing)
    for (float side : {-1.0f, 1.0f})
      p.Prop(p.near, "StreetLight", course::StreetLightMesh(), {side * 22.5f, 0, z}, side < 0 ? 0.0f : 180.0f,
             {0, 4.5f, 0}, {0.6f, 9.0f, 0.6f}, GameDefine::HIT_STREETLIGHT);
}

void Houses(Piece& p, float spacing, float xMin, float xMax) {
  // Starting from the piece index gives neighbouring pieces different first houses. The lambda
  // holds v by reference, so the look moves on with every house on both sides.
  int v = p.index;
  p.BothSides(spacing, xMin, xMax, [&](float side, float x, float z) {
    // A quarter turn lays the house's width along the road. The box has one fixed size for all
    // looks, so a change of size in HouseMesh has to be carried over here by hand.
    p.Prop(p.buildings, "House", course::HouseMesh(v++), {x, 0, z}, side < 0 ? 90.0f : -90.0f, {0, 6.0f, 0},
           {14.0f, 12.0f, 10.0f}, GameDefine::HIT_HOUSE);
  });
}

void Trees(Piece& p, float spacing, float xMin, float xMax) {
  int v = p.index;
  p.BothSides(spacing, xMin, xMax, [&](float, float x, float z) {
    // The random turn draws from the same dice that BothSides uses for the positions, so the two
    // kinds of draw alternate.
    p.Prop(p.trees, "Tree", course::TreeMesh(v++), {x, 0, z}, p.dice.Range(0, 360), {0, 4.0f, 0}, {4.0f, 8.0f, 4.0f},
           GameDefine::HIT_TREE);
  });
}

void ThemeTown(Piece& p) {
  // The props form bands going outward: lights at 22.5, houses from 40 to 90 and trees from 100 to
  // 160.
  StreetLights(p, 40.0f);
  Houses(p, 34.0f, 40.0f, 90.0f);
  Trees(p, 45.0f, 100.0f, 160.0f);
}

void ThemeCity(Piece& p) {
  StreetLights(p, 30.0f);
  Houses(p, 22.0f, 36.0f, 70.0f);
  // A second, looser band of houses behind the first fills the view between them.
  Houses(p, 30.0f, 85.0f, 140.0f);
  for (float z = 20.0f; z < p.length; z += 55.0f)
    for (float side : {-1.0f, 1.0f})
      p.Prop(p.near, "TelephoneBox", course::TelephoneMesh(), {side * 27.0f, 0, z + 8.0f}, 0.0f, {0, 1.5f, 0},
             {1.5f, 3.0f, 1.5f}, GameDefine::HIT_TELEPHONE);
  // Parked cars along the kerbs.
  for (float z = 30.0f; z < p.length; z += 60.0f) p.Car(-17.0f, z, 0.0f);
}

void ThemePark(Piece& p) {
  Trees(p, 16.0f, 32.0f, 70.0f);
  Trees(p, 24.0f, 80.0f, 150.0f);
  int v = 0;
  for (float z = 15.0f; z < p.length; z += 38.0f)
    for (float side : {-1.0f, 1.0f}) {
      // Only flowerbeds move v on, so the two beds of a row start from different petal colours.
      p.Prop(p.near, "Flowerbed", course::FlowerbedMesh(v++), {side * 28.0f, 0, z}, 0.0f, {0, 0.5f, 0},
             {6.0f, 1.0f, 3.0f}, GameDefine::HIT_FLOWERBED);
      // The lawn's box rises just 0.25 above the ground, so it is a slab to land on, not an
      // obstacle.
      p.Prop(p.near, "Lawn", course::LawnMesh(), {side * 45.0f, 0, z + 12.0f}, 0.0f, {0, 0.1f, 0}, {16.0f, 0.3f, 12.0f},
             GameDefine::HIT_GRASS);
    }
}

void ThemeDesert(Piece& p) {
  int v = 0;
  // Every third spot gets a dune and the others a cactus. DuneMesh therefore sees only multiples
  // of three here, which always gives radius 8, and its 16 m width matches the box.
  p.BothSides(20.0f, 30.0f, 120.0f, [&](float, float x, float z) {
    if (v % 3 == 0)
      p.Prop(p.buildings, "Dune", course::DuneMesh(v), {x, 0, z}, 0.0f, {0, 1.0f, 0}, {16.0f, 2.5f, 12.0f},
             GameDefine::HIT_DESERT);
    else
      p.Prop(p.trees, "Cactus", course::CactusMesh(v), {x, 0, z}, p.dice.Range(0, 360), {0, 2.5f, 0},
             {2.0f, 5.0f, 2.0f}, GameDefine::HIT_DESERT);
    ++v;
  });
  for (float z = 40.0f; z < p.length; z += 80.0f)
    for (float side : {-1.0f, 1.0f})
      p.Prop(p.buildings, "WaterTank", course::WaterTankMesh(), {side * 40.0f, 0, z}, 0.0f, {0, 5.5f, 0},
             {5.6f, 11.0f, 5.6f}, GameDefine::HIT_WATERTANK);
}

void ThemeIce(Piece& p) {
  int v = 0;
  // Floes have round bases of 5 to 9 m radius, while every box is 10 m square.
  p.BothSides(22.0f, 35.0f, 140.0f, [&](float, float x, float z) {
    p.Prop(p.near, "IceFloe", course::IceFloeMesh(v++), {x, 0, z}, 0.0f, {0, 0.4f, 0}, {10.0f, 1.0f, 10.0f},
           GameDefine::HIT_ICE);
  });
  // The blocks stand closer to the road than the floes, between 26 and 34 m from the centre line,
  // each with its own turn of up to 90 degrees.
  for (float z = 25.0f; z < p.length; z += 35.0f)
    for (float side : {-1.0f, 1.0f})
      p.Prop(p.buildings, "IceBlock", course::IceBlockMesh(), {side * p.dice.Range(26.0f, 34.0f), 0, z},
             p.dice.Range(0, 90), {0, 2.2f, 0}, {3.6f, 4.4f, 3.6f}, GameDefine::HIT_ICEBLOCK);
}

void ThemeHarbour(Piece& p) {
  int v = p.index;
  // v moves on for every single container, across both levels and both sides, so consecutive
  // containers differ in colour and the distance from the road steps through 36, 39 and 42 m.
  for (float z = 10.0f; z < p.length - 10.0f; z += 16.0f)
    for (float side : {-1.0f, 1.0f})
      for (int stack = 0; stack < 2; ++stack, ++v)
        p.Prop(p.buildings, "Container", course::ContainerMesh(v),
               {side * (36.0f + 3.0f * static_cast<float>(v % 3)), 2.6f * static_cast<float>(stack), z}, 0.0f,
               {0, 1.3f, 0}, {2.6f, 2.6f, 12.0f}, GameDefine::HIT_CONTAINER);
  for (float z = 50.0f; z < p.length; z += 90.0f)
    p.Prop(p.buildings, "WaterTank", course::WaterTankMesh(), {60.0f, 0, z}, 0.0f, {0, 5.5f, 0}, {5.6f, 11.0f, 5.6f},
           GameDefine::HIT_WATERTANK);
}

void ThemeAirfield(Piece& p) {
  // Places are fractions of the length, so the two planes keep their spread on pieces of other
  // lengths.
  p.Prop(p.buildings, "Plane", course::PlaneMesh(), {-70.0f, 0, p.length * 0.45f}, 30.0f, {0, 4.0f, 0},
         {34.0f, 7.0f, 30.0f}, GameDefine::HIT_PLANE);
  p.Prop(p.buildings, "Plane", course::PlaneMesh(), {90.0f, 0, p.length * 0.8f}, -20.0f, {0, 4.0f, 0},
         {34.0f, 7.0f, 30.0f}, GameDefine::HIT_PLANE);
  for (float z : {p.length * 0.2f, p.length * 0.65f}) {
    GameObject* radar = p.Prop(p.buildings, "Radar", course::RadarBaseMesh(), {45.0f, 0, z}, 0.0f, {0, 4.0f, 0},
                               {5.0f, 8.0f, 5.0f}, GameDefine::HIT_RADAR);
    (void)radar;
    // The dish hangs under the moving holder and not under its base, because the base belongs to a
    // batched holder and the dish keeps turning. Its position therefore repeats the base's x and
    // z, with y = 8.5 just above the mast's top at 8.
    GameObject* dish = MeshObject("RadarDish", p.moving, course::RadarDishMesh(), {45.0f, 8.5f, z}, Layers::Buildings);
    auto* spin = dish->AddComponent<RotationAnima>();
    spin->IsY = true;
    spin->Speed = 45.0f;
    AddBox(dish, Vec3(0.0f), {8.0f, 8.0f, 2.0f});
    // Base and dish each carry a box and a counter of the same kind, so a hit on either one is a
    // radar hit.
    AddCounter(dish, GameDefine::HIT_RADAR);
  }
  Trees(p, 60.0f, 120.0f, 180.0f);
}

void Windmill(Piece& p, float x, float z) {
  p.Prop(p.buildings, "Windmill", course::WindmillTowerMesh(), {x, 0, z}, 0.0f, {0, 8.0f, 0}, {6.0f, 16.0f, 6.0f},
         GameDefine::HIT_WHEEL);
  // The wheel stands 3.4 m in front of the tower's axis, clear of its widest radius of 3.2, on the
  // -z side where the ball comes from. Like the radar dish it is a separate object under the
  // moving holder.
  GameObject* wheel =
      MeshObject("WindmillWheel", p.moving, course::WindmillWheelMesh(), {x, 15.0f, z - 3.4f}, Layers::Buildings);
  auto* spin = wheel->AddComponent<RotationAnima>();
  // Only the z axis may turn here. With y on as well, the wheel would swing round the tower
  // instead of spinning in its own plane.
  spin->IsY = false;
  spin->IsZ = true;
  spin->Speed = 40.0f;
  AddBox(wheel, Vec3(0.0f), {10.0f, 10.0f, 1.0f});
  AddCounter(wheel, GameDefine::HIT_WHEEL);
}

void ThemeFarm(Piece& p) {
  Windmill(p, -45.0f, p.length * 0.3f);
  Windmill(p, 55.0f, p.length * 0.75f);
  // Each of the two places gets a farmhouse on both sides, with a chimney 12 m further out and 12
  // m further on.
  for (float z : {p.length * 0.55f, p.length * 0.1f})
    for (float side : {-1.0f, 1.0f}) {
      p.Prop(p.buildings, "Farmhouse", course::FarmhouseMesh(), {side * 70.0f, 0, z}, side < 0 ? 90.0f : -90.0f,
             {0, 5.0f, 0}, {14.0f, 10.0f, 10.0f}, GameDefine::HIT_HOUSE);
      p.Prop(p.buildings, "FarmChimney", course::ChimneyMesh(), {side * 82.0f, 0, z + 12.0f}, 0.0f, {0, 14.0f, 0},
             {4.0f, 28.0f, 4.0f}, GameDefine::HIT_chimney);
    }
  Trees(p, 35.0f, 100.0f, 170.0f);
}

void ThemeWorks(Piece& p) {
  for (float z = 20.0f; z < p.length - 10.0f; z += 50.0f)
    for (float side : {-1.0f, 1.0f})
      p.Prop(p.near, "Parking", course::ParkingMesh(), {side * 48.0f, 0, z}, 0.0f, {0, 0.1f, 0}, {30.0f, 0.3f, 22.0f},
             GameDefine::HIT_parking);
  for (float z = 40.0f; z < p.length; z += 70.0f)
    for (float side : {-1.0f, 1.0f})
      p.Prop(p.buildings, "Chimney", course::ChimneyMesh(), {side * 90.0f, 0, z}, 0.0f, {0, 14.0f, 0},
             {4.0f, 28.0f, 4.0f}, GameDefine::HIT_chimney);
  // On a piece 241.81 m long this makes ten cars, five on each side facing opposite ways. They are
  // numbered before the traffic, which then starts at Car_10.
  for (float z = 30.0f; z < p.length; z += 50.0f) {
    p.Car(-48.0f, z - 4.0f, 0.0f);
    p.Car(48.0f, z + 4.0f, 180.0f);
  }
}

void ThemeOutskirts(Piece& p) {
  int v = 0;
  p.BothSides(30.0f, 30.0f, 80.0f, [&](float, float x, float z) {
    p.Prop(p.near, "Remains", course::RubbleMesh(v++), {x, 0, z}, 0.0f, {0, 0.8f, 0}, {5.0f, 1.6f, 5.0f},
           GameDefine::HIT_REMAIN);
  });
  Trees(p, 30.0f, 90.0f, 150.0f);
  Houses(p, 70.0f, 60.0f, 120.0f);
}

// What sets one piece apart from another: the function that places its props, and the colours of
// its near and far ground.
struct Theme {
  // Runs once the holders, the dice and part are ready. It may add props and cars, but the
  // counters are collected only afterwards.
  void (*build)(Piece&);
  Color ground;
  Color farGround;
};

const Theme& ThemeOf(int i) {
  // The order of the rows is the order of the pieces along the course. The table is built on the
  // first call and kept, so the returned reference stays valid.
  static const Theme themes[10] = {
      {ThemeTown, colors::Grass, colors::Grass},
      {ThemeCity, Color::Hex(0xB8BEC8), colors::Grass},
      {ThemePark, Color::Hex(0x8EDC5E), colors::Grass},
      {ThemeDesert, colors::Sand, Color::Hex(0xE9C178)},
      {ThemeIce, colors::Snow, colors::Water},
      {ThemeHarbour, Color::Hex(0xA9B1BB), colors::Water},
      {ThemeAirfield, Color::Hex(0x8A939E), colors::Grass},
      {ThemeFarm, colors::Grass, Color::Hex(0xD8B45A)},
      {ThemeWorks, Color::Hex(0x9AA4B0), Color::Hex(0x8FBF5A)},
      {ThemeOutskirts, Color::Hex(0x9BCF6A), colors::Sand},
  };
  return themes[i % 10];
}

// Cars on the carriageway, boards, the ball door and the spawn points.
void RoadFurniture(Piece& p) {
  // The centres of the four lanes painted by BuildGround.
  const float lanes[4] = {-15.0f, -5.0f, 5.0f, 15.0f};
  // Traffic: seven cars a piece, spread over the four lanes (the ones going the other way face back).
  for (int c = 0; c < 7; ++c) {
    // Steps of three through four lanes visit every lane before one repeats. Piece 0 uses the
    // lanes at -15, 15, 5, -5, -15, 15 and 5.
    const float lane = lanes[(c * 3 + p.index) % 4];
    // With length 240 the step is (240 - 30) / 7 = 30, which puts the cars at z = 20, 50 and so on
    // to 200. Cars face +z at yaw 0, so the left lanes drive away from the start.
    p.Car(lane, 20.0f + static_cast<float>(c) * (p.length - 30.0f) / 7.0f, lane < 0 ? 0.0f : 180.0f);
  }
  // Cars crossing the road at the piece's two junctions (zebra crossings painted on the ground).
  p.Car(-2.5f, p.length * 0.45f, 90.0f);
  // Faces the opposite way to the car at the first junction, so the two junctions are crossed from
  // different sides.
  p.Car(3.0f, p.length * 0.65f, -90.0f);
  // Absent from the start layout; the piece brings them the first time it moves ahead.
  p.Car(lanes[(p.index + 1) % 4], p.length * 0.6f, 0.0f, true);
  // Both hidden cars take the last two numbers of the piece.
  p.Car(lanes[(p.index + 3) % 4], p.length * 0.9f, 180.0f, true);

  // Boards: one forward on every piece, a left or a right one on alternate pieces.
  struct BoardPlacement {
    BoardType type;
    float x, z, yaw;
    float width = 1.0f;  // times the standard 8 m deck
  };
  // A ramp across the whole carriageway, then single-lane ones.
  std::vector<BoardPlacement> boards{{BoardType::forward, 0.0f, p.length * 0.3f, 0.0f, 5.0f},
                                     {BoardType::forward, lanes[(p.index + 2) % 4], p.length * 0.5f, 0.0f},
                                     {BoardType::forward, 0.0f, p.length * 0.8f, 0.0f, 5.0f}};
  // Even pieces get a left board on the left half, odd pieces a right board on the right half.
  // Piece 0 also gets a right one further on.
  if (p.index % 2 == 0)
    boards.push_back({BoardType::left, -8.0f, p.length * 0.7f, 90.0f});
  else
    boards.push_back({BoardType::right, 8.0f, p.length * 0.7f, -90.0f});
  if (p.index == 0) boards.push_back({BoardType::right, 12.0f, p.length * 0.85f, -90.0f});
  // Boards are created in list order as children of the near holder, and the step after the loop
  // depends on that order.
  for (const BoardPlacement& b : boards) {
    GameObject* board =
        MeshObject("RoadBoard", p.near, course::BoardMesh(), {b.x, 0, b.z}, Layers::Near, {0, b.yaw, 0});
    board->transform().SetLocalScale({b.width, 1.0f, 1.0f});
    // The board catches a ball skimming over it, not only one rolling up the deck.
    AddBox(board, {0, 2.5f, 0}, {8.0f, 5.0f, 7.0f}, true);
    board->AddComponent<RoadBoardItem>()->CurType = b.type;
  }
  // Hides the newest child of the near holder, which at this point is piece 1's right-hand board
  // at 0.7 of its length. It must stay directly behind the loop: once the door below exists, the
  // newest child would be the door.
  if (p.index == 1) p.part->HideObjs.emplace_back(&p.near->transform().Children().back()->gameObject());

  // The ball door: a goal frame over the road whose opening counts the ball flying through.
  GameObject* door = MeshObject("BallDoor", p.near, course::GoalMesh(),
                                {lanes[p.index % 4] * 0.6f, 0, p.length * 0.55f}, Layers::Near);
  // The solid boxes cover only the two posts, at the same x = -8 and 8 as in GoalMesh. The bar and
  // the net have none.
  for (float x : {-8.0f, 8.0f}) AddBox(door, {x, 5.0f, 0}, {0.7f, 10.0f, 0.7f});
  // The opening is a child with its own trigger, 15 m wide. Its edges at 7.5 stay inside the
  // posts' boxes, which begin at 7.65, so touching a post alone is not a goal.
  GameObject* opening = GameObject::Create("DoorTrigger", door);
  auto* trigger = opening->AddComponent<engine::BoxCollider>();
  trigger->SetSize({15.0f, 9.5f, 2.0f});
  trigger->SetCenter({0, 5.0f, 0});
  trigger->SetTrigger(true);
  auto* item = opening->AddComponent<GameItemTool>();
  item->CurItemType = GameItemTool::ItemType::BallDoor;
  // The item is handed this trigger explicitly, since the door has other box colliders besides it.
  item->TriggerCollider.Reset(trigger);

  // Ground spawn points for coins and bouncer pads, in five lines down the road.
  const float lines[5] = {-12.0f, -6.0f, 0.0f, 6.0f, 12.0f};
  for (int k = 0; k < kSpawnPointsPerPiece; ++k) {
    // Spreads the points evenly, 8 m clear of both ends. With length 240, point 6 falls at 68.67,
    // less than 6 m from the ramp at 72, and is pushed back to 66.
    float z = 8.0f + (p.length - 16.0f) * (static_cast<float>(k) + 0.5f) / kSpawnPointsPerPiece;
    // Kept off the full-width ramps.
    for (float ramp : {p.length * 0.3f, p.length * 0.8f})
      if (std::fabs(z - ramp) < 6.0f) z = ramp + (z < ramp ? -6.0f : 6.0f);
    // The points hang directly under the root, outside the batched holders.
    GameObject* point = GameObject::Create("Point_" + std::to_string(k), p.root);
    point->SetLayer(Layers::Near);
    // Steps of three through five lines use every line once in five points. Piece 0 starts -12, 6,
    // -6, 12, 0.
    point->transform().SetLocalPosition({lines[(k * 3 + p.index) % 5], 0.0f, z});
    point->AddComponent<ItemPosInfo>();
  }
}

// Builds one piece in a fixed order: root and part, the holders, the theme, the furniture and last
// the counters. The caller gives the z where the piece begins, and index must lie within
// kRoadPieceLengths, as it is not checked.
GameObject* BuildPiece(GameObject* roads, int index, float z, const std::shared_ptr<engine::PhysicMaterial>& floor) {
  Piece p;
  p.index = index;
  p.length = kRoadPieceLengths[static_cast<size_t>(index)];
  // Each piece has its own seed, so changing the props of one piece leaves the others as they
  // were.
  p.dice = Dice(static_cast<uint32_t>(index) + 11u);
  p.root = GameObject::Create("Road_" + std::to_string(index), roads);
  p.root->transform().SetLocalPosition({0.0f, 0.0f, z});
  p.part = p.root->AddComponent<RoadPart>();
  // A single slab carries the whole piece. It is 2 m thick with its centre at y = -1, so its top
  // lies at 0, level with the asphalt. At 1122 m it is slightly wider than the far ground, which
  // ends at 559.5 on each side.
  auto* ground = p.root->AddComponent<engine::BoxCollider>();
  ground->SetSize({1122.0f, 2.0f, p.length});
  ground->SetCenter({0.0f, -1.0f, p.length * 0.5f});
  ground->SetSharedMaterial(floor);

  const Theme& theme = ThemeOf(index);
  BuildGround(p, theme.ground, theme.farGround);
  // All five holders must exist before the theme runs, because the props are created straight into
  // them.
  p.near = p.Holder("Near", Layers::Near, true);
  p.buildings = p.Holder("Buildings", Layers::Buildings, true);
  p.trees = p.Holder("Trees", Layers::Trees, true);
  p.cars = p.Holder("Cars", Layers::Cars, true);
  p.moving = p.Holder("Moving", Layers::Buildings, false);
  theme.build(p);
  RoadFurniture(p);
  // Comes last, once the theme and the furniture have placed everything that carries a counter.
  p.part->CollectCounters();
  return p.root;
}

// Builds the hill in world coordinates with the tee at x = 0, z = 0. The drawn shape is one mesh,
// while collisions use two boxes: an upright one for the top and a tilted one for the slope.
void BuildStartHill(GameObject* world, const std::shared_ptr<engine::PhysicMaterial>& floor) {
  GameObject* hill = GameObject::Create("StartHill", world);
  hill->SetLayer(Layers::Receiver);
  Shape s;
  // The flat top (y = 20.2) and the slope falling away towards the road.
  s.Box({0, 10.0f, -14.0f}, {44.0f, 20.2f, 36.0f}, Color::Hex(0x6DBF4B));
  // The grass lies on the body's top at 20.1 and brings the surface to 20.2, the height the
  // collider and the props on top rely on.
  s.Box({0, 20.15f, -14.0f}, {44.2f, 0.1f, 36.2f}, colors::Grass);
  // Mown stripes across the top, and a white kicking spot round the tee.
  for (int i = 0; i < 6; ++i)
    s.Box({0, 20.21f, -30.0f + 6.0f * static_cast<float>(i) + 1.5f}, {44.0f, 0.02f, 3.0f}, Color::Hex(0x8ADB66));
  s.Add(engine::MeshBuilder::Cylinder(1.6f, 1.6f, 0.03f, 20, Color::Hex(0xF4F4F4)), {0, 20.22f, 0});
  // The smaller green disc lies slightly higher than the white one and leaves a white ring 0.2
  // wide showing.
  s.Add(engine::MeshBuilder::Cylinder(1.4f, 1.4f, 0.03f, 20, Color::Hex(0x79CF57)), {0, 20.235f, 0});
  // The profile is a triangle drawn in x and y. Turning it by -90 degrees points its 42 m base
  // along +z, so the slope falls from y = 20.2 at z = 4 to the ground at z = 46.
  s.Add(engine::MeshBuilder::Extrude({{-0.0f, 0.0f}, {42.0f, 0.0f}, {0.0f, 20.2f}}, 44.0f, Color::Hex(0x79CF57)),
        {0, 0, 4.0f}, {0, -90, 0});
  // A band of earth round the body, sticking out 0.3 on every side so that it shows against the
  // green.
  s.Box({0, 10.0f, -14.0f}, {44.6f, 2.0f, 36.6f}, Color::Hex(0x8A5A3C));
  // The tee and a ring of flags at the kicking spot.
  s.Add(engine::MeshBuilder::Cylinder(0.25f, 0.12f, 0.25f, 10, colors::Accent), {0, 20.3f, 0});
  for (float x : {-6.0f, 6.0f}) {
    s.Add(engine::MeshBuilder::Cylinder(0.1f, 0.1f, 3.0f, 6, Color::Hex(0xF4F4F4)), {x, 21.7f, -3.0f});
    s.Add(engine::MeshBuilder::Extrude({{0, 0}, {1.4f, 0.5f}, {0, 1.0f}}, 0.05f, colors::Kerb), {x, 22.2f, -3.0f});
  }
  // Advertising boards along the hill's edge.
  for (float x : {-16.0f, -8.0f, 8.0f, 16.0f}) {
    s.Box({x, 20.9f, 3.6f}, {7.0f, 1.4f, 0.3f}, Color::Hex(0xFFFFFF));
    // The coloured panel sits on the board's -z face, the one seen from the tee.
    s.Box({x, 20.9f, 3.45f}, {6.4f, 1.0f, 0.05f}, x < 0 ? colors::Accent : Color::Hex(0x38C95A));
  }
  auto* renderer = hill->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(s.Build());
  renderer->SetSharedMaterial(course::SceneryMaterial());
  AddBox(hill, {0, 10.1f, -14.0f}, {44.0f, 20.2f, 36.0f});
  // AddBox returns nothing, so the collider is fetched back. This works because it is the hill's
  // only box; the slope's sits on a child.
  hill->GetComponent<engine::BoxCollider>()->SetSharedMaterial(floor);
  // The slope's box needs its own object because it is tilted and the hill is not.
  GameObject* slope = GameObject::Create("Slope", hill);
  // A drop of 20.2 over 42 m is about 25.7 degrees. A positive turn about x tips the +z end down.
  const float angle = glm::degrees(std::atan2(20.2f, 42.0f));
  // The middle of the slope, lowered by half the box's 1 m thickness so that its upper face, not
  // its centre, lies near the drawn surface.
  slope->transform().SetLocalPosition({0, 10.1f - 0.5f, 4.0f + 21.0f});
  slope->transform().SetLocalEulerAngles({angle, 0, 0});
  auto* slopeBox = slope->AddComponent<engine::BoxCollider>();
  // The box is as long as the slope itself, about 46.6 m, not its 42 m footprint.
  slopeBox->SetSize({44.0f, 1.0f, std::sqrt(42.0f * 42.0f + 20.2f * 20.2f)});
  slopeBox->SetSharedMaterial(floor);
  // Trees framing the hill.
  for (int i = 0; i < 6; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    // Made with MeshObject alone, so these trees have no collider and no counter. They go down the
    // two sides in turn, each a little further out and forward than the last.
    MeshObject("HillTree", hill, course::TreeMesh(i),
               {side * (16.0f + static_cast<float>(i)), 20.2f, -20.0f + static_cast<float>(i) * 3.0f}, Layers::Trees);
  }
}

}  // namespace

engine::GameObject* BuildCourse(engine::GameObject* world) {
  // Lives until the function returns, so it covers the entire build.
  engine::BuildScope scope;
  course::SetupSky();
  static_assert(Layers::Cars == Ball::CAR_LAYER, "cars sit on the ball's car layer");
  // Both car settings use the same layer number, and the assertion above stops the build if the
  // kit and the ball ever disagree.
  Ball::SetupCarLayers(Layers::Cars);

  // One material object is shared by the hill, its slope, every road piece and the road manager,
  // so a change to it reaches all of them.
  auto floor = std::make_shared<engine::PhysicMaterial>(0.6f, 0.45f);
  BuildStartHill(world, floor);

  GameObject* roadObject = GameObject::Create("RoadManager", world);
  auto* road = roadObject->AddComponent<RoadManager>();
  road->FloorMaterial = floor;
  GameObject* roads = GameObject::Create("Roads", roadObject);
  // The pieces are laid end to end: the first runs from -60 to 180, the second begins at 180 and
  // the third at 435.91.
  float z = kRoadStartZ;
  for (int i = 0; i < static_cast<int>(kRoadPieceLengths.size()); ++i) {
    // Stored in order along the course, so place i in the list is piece i.
    road->roadsTrans.emplace_back(BuildPiece(roads, i, z, floor));
    z += kRoadPieceLengths[static_cast<size_t>(i)];
  }

  // Side walls: invisible, tall and long, moved along with a ball that strays wide.
  GameObject* border = GameObject::Create("Border", roadObject);
  auto wall = std::make_shared<engine::PhysicMaterial>(0.2f, 0.3f);
  // The tenth character of the name, L or R, decides the side, so a new name must keep it in that
  // place.
  for (const char* name : {"Collider_L", "Collider_R"}) {
    GameObject* side = GameObject::Create(name, border);
    side->transform().SetLocalPosition(
        {name[9] == 'L' ? -RoadManager::BORDER_WIDTH : RoadManager::BORDER_WIDTH, 0.0f, 1200.0f});
    auto* box = side->AddComponent<engine::BoxCollider>();
    // Centred at z = 1200, a wall 6000 m long reaches from -1800 to 4200, well past both ends of
    // the ten pieces.
    box->SetSize({2.0f, 20000.0f, 6000.0f});
    box->SetSharedMaterial(wall);
  }

  course::BuildClouds(roadObject);

  // The pick-up spawner and the record flag.
  GameObject* items = GameObject::Create("ItemsToolManager", world);
  auto* spawner = items->AddComponent<ItemsToolManager>();
  // A separate parent for the items in the air, handed to the spawner below.
  GameObject* air = GameObject::Create("AirItems", items);
  air->SetLayer(Layers::Near);
  spawner->AirParentTra.Reset(air);

  GameObject* flag = GameObject::Create("BestFlag", world);
  auto* flagRenderer = flag->AddComponent<engine::MeshRenderer>();
  flagRenderer->SetMesh(course::FlagMesh());
  flagRenderer->SetSharedMaterial(course::UprightMaterial());
  GameObject* labelObject = GameObject::Create("disLabel", flag);
  // The label stands just in front of the flag's board, whose centre is also at y = 6.4. Move the
  // two together.
  labelObject->transform().SetLocalPosition({0.0f, 6.4f, -0.05f});
  auto* label = labelObject->AddComponent<WorldLabel>();
  label->charHeight = 1.4f;
  label->material = course::UprightMaterial();
  auto* best = flag->AddComponent<BestFlagObj>();
  // The flag component gets its label and the road manager gets the flag, so they must be created
  // in the order label, flag, link.
  best->disLabel.Reset(label);
  road->BestObj.Reset(best);
  return roadObject;
}

}  // namespace content
