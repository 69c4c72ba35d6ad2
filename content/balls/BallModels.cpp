// The seventy ball models "Prefabs/Balls/Ball_<n>": one low-poly sphere painted face by face from a
// design. Families, seven balls each: classic and colour panels, stripes, stars, planets, fruit,
// faces, metal, lava, galaxy, and specials. Which balls are egg-shaped and which carry their own
// light comes from the ball table ("Data/BallData": ColliderType 1, LightFlag 1) alone.
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "content/balls/BallContent.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "game/ball/Ball.h"
#include "game/progression/DataManager.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec3;

enum class Family { Panels, Stripes, Stars, Planet, Fruit, Face, Metal, Lava, Galaxy, Special };

struct Design {
  Family family;
  Color a, b, c;  // main, second and accent colour
  int variant;    // the pattern's variation within its family
};

constexpr Color H(uint32_t rgb) {
  return Color::Hex(rgb);
}

// Ball n is designs[n - 1].
const std::array<Design, 70>& Designs() {
  static const std::array<Design, 70> designs = {{
      // 1-7 classic and colour panels
      {Family::Panels, H(0xF7F7F7), H(0x1D1D1D), H(0x1D1D1D), 0},
      {Family::Panels, H(0xF7F7F7), H(0xE84A4A), H(0xE84A4A), 0},
      {Family::Panels, H(0xF7F7F7), H(0x2F6FE8), H(0x2F6FE8), 1},
      {Family::Panels, H(0xFFC93C), H(0x1D2939), H(0x1D2939), 0},
      {Family::Panels, H(0x38C95A), H(0xF7F7F7), H(0xF7F7F7), 1},
      {Family::Panels, H(0xFF8A1F), H(0x3A1F6B), H(0xF7F7F7), 2},
      {Family::Panels, H(0x9B59D6), H(0xFFE14D), H(0xF7F7F7), 2},
      // 8-14 stripes
      {Family::Stripes, H(0xF7F7F7), H(0xE84A4A), H(0xE84A4A), 3},
      {Family::Stripes, H(0x2F6FE8), H(0xF7F7F7), H(0xF7F7F7), 5},
      {Family::Stripes, H(0x1D2939), H(0xFFC93C), H(0xFFC93C), 4},
      {Family::Stripes, H(0x38C95A), H(0xF7F7F7), H(0x1D2939), 6},
      {Family::Stripes, H(0xFF8A1F), H(0xF7F7F7), H(0xFF8A1F), 2},
      {Family::Stripes, H(0xE84A4A), H(0x2F6FE8), H(0xF7F7F7), 7},
      {Family::Stripes, H(0x17B3A3), H(0xFFE14D), H(0xE84A4A), 8},
      // 15-21 stars
      {Family::Stars, H(0x2F6FE8), H(0xF7F7F7), H(0xE84A4A), 0},
      {Family::Stars, H(0x1D2939), H(0xFFC93C), H(0xFFC93C), 1},
      {Family::Stars, H(0xE84A4A), H(0xF7F7F7), H(0xF7F7F7), 0},
      {Family::Stars, H(0xF7F7F7), H(0x2F6FE8), H(0xE84A4A), 2},
      {Family::Stars, H(0x9B59D6), H(0xFFE14D), H(0xFFE14D), 1},
      {Family::Stars, H(0x38C95A), H(0xF7F7F7), H(0xFFC93C), 2},
      {Family::Stars, H(0xFF6FB5), H(0xFFFFFF), H(0xFFE14D), 3},
      // 22-28 planets
      {Family::Planet, H(0x2E7FD8), H(0x4DB84A), H(0xF7F7F7), 0},  // earth
      {Family::Planet, H(0xD9A066), H(0xB5652F), H(0xF2DDB8), 1},  // banded giant
      {Family::Planet, H(0xE8C77A), H(0xC9A45A), H(0xF2E6C2), 2},  // ringed
      {Family::Planet, H(0xC9502F), H(0x8A2E1B), H(0xE8875A), 3},  // red planet
      {Family::Planet, H(0x7FD6E8), H(0x4FA8C9), H(0xE8FAFF), 1},  // ice giant
      {Family::Planet, H(0xBDBDBD), H(0x8A8A8A), H(0x6E6E6E), 4},  // 27: cratered moon
      {Family::Planet, H(0xFFB02E), H(0xFF6A1F), H(0xFFF0A0), 5},  // sun
      // 29-35 fruit
      {Family::Fruit, H(0xFF9A1F), H(0xE8801A), H(0x3E9B3A), 0},  // orange
      {Family::Fruit, H(0x3E9B3A), H(0x1F5F22), H(0xE84A4A), 1},  // watermelon
      {Family::Fruit, H(0xD8302F), H(0xF2604F), H(0x3E9B3A), 2},  // apple
      {Family::Fruit, H(0xFFE14D), H(0xF2C830), H(0x3E9B3A), 0},  // lemon
      {Family::Fruit, H(0xF2A07A), H(0xE8604F), H(0x3E9B3A), 2},  // 33: peach
      {Family::Fruit, H(0x7A3FA0), H(0x5A2A80), H(0x3E9B3A), 3},  // grape
      {Family::Fruit, H(0x8FD14F), H(0x5FA02F), H(0x6B3F1F), 1},  // melon
      // 36-42 faces
      {Family::Face, H(0xFFD23C), H(0x3A2A1A), H(0xE84A4A), 0},  // smiley
      {Family::Face, H(0x8FD6FF), H(0x1D2939), H(0xF7F7F7), 1},  // surprised
      {Family::Face, H(0xFF8A8A), H(0x3A1A1A), H(0xF7F7F7), 2},  // wink
      {Family::Face, H(0x9AE07A), H(0x1D2939), H(0xE84A4A), 3},  // monster
      {Family::Face, H(0xF7F7F7), H(0x1D2939), H(0xFF8A1F), 0},
      {Family::Face, H(0xB58AE8), H(0x1D2939), H(0xFFE14D), 1},
      {Family::Face, H(0xFF8A1F), H(0x1D2939), H(0xF7F7F7), 2},  // pumpkin grin
      // 43-49 metal
      {Family::Metal, H(0xC8CDD4), H(0x8A929C), H(0xF4F7FA), 0},  // steel
      {Family::Metal, H(0xFFC93C), H(0xE39B17), H(0xFFF1B8), 0},  // gold
      {Family::Metal, H(0xD88A5A), H(0xA85A30), H(0xF2C2A0), 1},  // copper
      {Family::Metal, H(0xE8ECF2), H(0xA8B0BA), H(0xFFFFFF), 2},  // chrome
      {Family::Metal, H(0x6E7680), H(0x4A5058), H(0xC8CDD4), 1},  // gunmetal
      {Family::Metal, H(0xB8E0D0), H(0x78A898), H(0xE8FFF6), 2},  // jade steel
      {Family::Metal, H(0xE8C8F0), H(0xA888B8), H(0xFFF0FF), 0},  // rose titanium
      // 50-56 lava
      {Family::Lava, H(0x2A1A14), H(0xFF5A1F), H(0xFFC93C), 0},
      {Family::Lava, H(0x1A1414), H(0xE83A2F), H(0xFF8A1F), 1},
      {Family::Lava, H(0x3A2418), H(0xFF8A1F), H(0xFFE14D), 2},
      {Family::Lava, H(0x14141E), H(0x3A8AFF), H(0xB8E0FF), 0},  // blue fire
      {Family::Lava, H(0x1E1428), H(0xB83AFF), H(0xFF8AF0), 1},  // violet fire
      {Family::Lava, H(0x102010), H(0x3AE84A), H(0xC8FF8A), 2},  // toxic
      {Family::Lava, H(0x301010), H(0xFF2F2F), H(0xFFFFFF), 3},
      // 57-63 galaxy
      {Family::Galaxy, H(0x1A1040), H(0x6A3AC8), H(0xFFFFFF), 0},
      {Family::Galaxy, H(0x0A1830), H(0x2A78C8), H(0xFFFFFF), 1},
      {Family::Galaxy, H(0x200A28), H(0xC83A9A), H(0xFFE8F8), 2},
      {Family::Galaxy, H(0x081A1A), H(0x1AC8B0), H(0xFFFFFF), 0},
      {Family::Galaxy, H(0x14081E), H(0xFF8A1F), H(0xFFFFFF), 1},
      {Family::Galaxy, H(0x0A0A14), H(0x4A4AE8), H(0xFFE14D), 2},
      {Family::Galaxy, H(0x1E0A0A), H(0xE84A4A), H(0xFFFFFF), 3},
      // 64-70 specials
      {Family::Special, H(0xE84A4A), H(0xFFC93C), H(0x2F6FE8), 0},  // beach ball
      {Family::Special, H(0xE8701F), H(0x1D1D1D), H(0x1D1D1D), 1},  // basketball
      {Family::Special, H(0xD8F03A), H(0xF7F7F7), H(0xF7F7F7), 2},  // 66: tennis
      {Family::Special, H(0x1D1D1D), H(0xF7F7F7), H(0x1D1D1D), 3},  // eight ball
      {Family::Special, H(0xF7F7F7), H(0x1D1D1D), H(0xE84A4A), 4},  // checker
      {Family::Special, H(0xE84A4A), H(0xFFC93C), H(0x38C95A), 5},  // rainbow
      {Family::Special, H(0xFFD700), H(0xFFFFFF), H(0xFF8A1F), 6},  // golden trophy ball
  }};
  return designs;
}

// The ball's record, or null when the table has none.
const BallData* Record(int id) {
  return DataManager::GetBallDataById(std::to_string(id));
}

// A small deterministic hash noise on directions, in 0..1.
float Hash(Vec3 p) {
  const float h = std::sin(glm::dot(p, Vec3(12.9898f, 78.233f, 37.719f))) * 43758.5453f;
  return h - std::floor(h);
}

// Smooth value noise on the unit sphere, in 0..1.
float Noise(Vec3 p, float frequency) {
  p *= frequency;
  const Vec3 i = glm::floor(p);
  const Vec3 f = p - i;
  const Vec3 u = f * f * (3.0f - 2.0f * f);
  float result = 0.0f;
  for (int dz = 0; dz < 2; ++dz)
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) {
        const float w = (dx ? u.x : 1 - u.x) * (dy ? u.y : 1 - u.y) * (dz ? u.z : 1 - u.z);
        result += w * Hash(i + Vec3(dx, dy, dz));
      }
  return result;
}

const std::array<Vec3, 12>& IcosaDirections() {
  static const std::array<Vec3, 12> dirs = [] {
    const float p = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::array<Vec3, 12> d = {Vec3(-1, p, 0), Vec3(1, p, 0), Vec3(-1, -p, 0), Vec3(1, -p, 0),
                              Vec3(0, -1, p), Vec3(0, 1, p), Vec3(0, -1, -p), Vec3(0, 1, -p),
                              Vec3(p, 0, -1), Vec3(p, 0, 1), Vec3(-p, 0, -1), Vec3(-p, 0, 1)};
    for (Vec3& v : d) v = glm::normalize(v);
    return d;
  }();
  return dirs;
}

// Angle (radians) from n to the nearest of the directions, and that direction's index.
float NearestAngle(Vec3 n, const std::array<Vec3, 12>& dirs, int* index = nullptr) {
  float best = 10.0f;
  for (int i = 0; i < 12; ++i) {
    const float a = std::acos(std::clamp(glm::dot(n, dirs[static_cast<size_t>(i)]), -1.0f, 1.0f));
    if (a < best) {
      best = a;
      if (index) *index = i;
    }
  }
  return best;
}

// Five-pointed star of angular radius r around direction d: true when n is inside.
bool InStar(Vec3 n, Vec3 d, float r) {
  const float cosAngle = glm::dot(n, d);
  if (cosAngle < std::cos(r * 1.2f)) return false;
  Vec3 up = std::fabs(d.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  const Vec3 e1 = glm::normalize(glm::cross(up, d));
  const Vec3 e2 = glm::cross(d, e1);
  const float x = glm::dot(n, e1), y = glm::dot(n, e2);
  const float dist = std::acos(std::clamp(cosAngle, -1.0f, 1.0f));
  const float theta = std::atan2(y, x);
  const float spike = 0.5f + 0.5f * std::cos(5.0f * theta);
  return dist < r * (0.45f + 0.55f * spike * spike);
}

Color Paint(const Design& d, Vec3 n) {
  switch (d.family) {
    case Family::Panels: {
      // Truncated-icosahedron pentagons, with seams on the variants.
      int which = 0;
      const float a = NearestAngle(n, IcosaDirections(), &which);
      if (a < 0.30f) return d.variant == 2 && which % 2 ? d.c : d.b;
      if (d.variant == 1 && a > 0.52f && a < 0.56f) return d.b;
      return d.a;
    }
    case Family::Stripes: {
      const int count = d.variant;
      if (count % 2 == 0) {
        // Horizontal bands.
        const float band = std::sin(n.y * static_cast<float>(count) * 1.6f);
        if (std::fabs(band) < 0.35f) return d.b;
        return band > 0 ? d.a : d.c;
      }
      // Swirled diagonal stripes.
      const float angle = std::atan2(n.z, n.x) + n.y * 2.5f;
      return std::sin(angle * static_cast<float>(count)) > 0.2f ? d.b : d.a;
    }
    case Family::Stars: {
      const auto& dirs = IcosaDirections();
      const float r = d.variant == 3 ? 0.55f : 0.42f;
      for (size_t i = 0; i < dirs.size(); ++i) {
        if (d.variant == 0 && i % 2) continue;
        if (InStar(n, dirs[i], r)) return (i % 3 == 0) ? d.c : d.b;
      }
      if (d.variant == 2 && std::fabs(n.y) < 0.12f) return d.c;  // a belt
      return d.a;
    }
    case Family::Planet: {
      const float noise = Noise(n, 3.0f) * 0.65f + Noise(n, 7.0f) * 0.35f;
      switch (d.variant) {
        case 0:  // oceans, continents, ice caps
          if (std::fabs(n.y) > 0.86f) return d.c;
          return noise > 0.55f ? d.b : d.a;
        case 1: {  // bands
          const float band = std::sin(n.y * 11.0f + noise * 2.5f);
          return band > 0.3f ? d.b : (band < -0.6f ? d.c : d.a);
        }
        case 2: {
          const float band = std::sin(n.y * 8.0f + noise);
          return band > 0.2f ? d.a : d.b;
        }
        case 3: return noise > 0.6f ? d.b : (noise < 0.35f ? d.c : d.a);
        case 4: return Noise(n, 6.0f) > 0.66f ? d.c : (noise > 0.5f ? d.b : d.a);  // craters
        default: return noise > 0.58f ? d.b : (noise < 0.38f ? d.c : d.a);         // sun spots
      }
    }
    case Family::Fruit: {
      // A green cap at the top; each kind's skin below it.
      if (n.y > 0.93f) return d.c;
      switch (d.variant) {
        case 0: return Hash(glm::round(n * 20.0f)) > 0.7f ? d.b : d.a;  // dimpled peel
        case 1: {                                                       // stripes to the poles
          const float angle = std::atan2(n.z, n.x);
          return std::sin(angle * 7.0f + Noise(n, 5.0f) * 2.0f) > 0.1f ? d.b : d.a;
        }
        case 2: return (n.x + n.z) * 0.5f + Noise(n, 3.0f) * 0.5f > 0.55f ? d.b : d.a;  // blush
        default: {                                                                      // grapes: little round spots
          int which = 0;
          return NearestAngle(n, IcosaDirections(), &which) < 0.42f ? d.b : d.a;
        }
      }
    }
    case Family::Face: {
      // The face looks down the road (+z) and up a little; eyes, then the mouth.
      const Vec3 eyeL = glm::normalize(Vec3(-0.35f, 0.35f, 0.87f));
      const Vec3 eyeR = glm::normalize(Vec3(0.35f, 0.35f, 0.87f));
      const float eyeSize = d.variant == 1 ? 0.24f : 0.17f;
      const bool wink = d.variant == 2;
      if (std::acos(std::clamp(glm::dot(n, eyeL), -1.0f, 1.0f)) < eyeSize) return d.b;
      if (!wink && std::acos(std::clamp(glm::dot(n, eyeR), -1.0f, 1.0f)) < eyeSize) return d.b;
      if (wink && std::fabs(glm::dot(n, eyeR) - 0.99f) < 0.01f) return d.b;
      if (n.z > 0.55f) {
        if (d.variant == 1) {  // an "o" mouth
          const Vec3 m = glm::normalize(Vec3(0, -0.35f, 0.94f));
          const float a = std::acos(std::clamp(glm::dot(n, m), -1.0f, 1.0f));
          if (a < 0.18f) return d.c;
        } else {  // a smile: an arc below the eyes
          const float curve = -0.42f + 0.6f * n.x * n.x;
          if (std::fabs(n.y - curve) < (d.variant == 3 ? 0.1f : 0.06f) && std::fabs(n.x) < 0.55f) return d.c;
        }
      }
      if (d.variant == 3 && n.y > 0.8f) return d.b;  // monster hair
      return d.a;
    }
    case Family::Metal: {
      // Brushed facets: each face a shade between the main colour and the highlight.
      const float shade = Hash(glm::round(n * 9.0f));
      if (d.variant == 1 && std::fabs(n.y) < 0.08f) return d.b;  // a rivet band
      if (d.variant == 2 && Noise(n, 4.0f) > 0.62f) return d.c;
      return Color::Lerp(d.b, d.a, 0.45f + shade * 0.55f);
    }
    case Family::Lava: {
      // Dark rock with glowing cracks.
      const float v = Noise(n, 4.0f + static_cast<float>(d.variant));
      const float crack = std::fabs(v - 0.5f);
      if (crack < 0.035f) return d.c;
      if (crack < 0.08f) return d.b;
      return Color::Lerp(d.a, d.a * 1.6f, Noise(n, 9.0f));
    }
    case Family::Galaxy: {
      const float arm = std::sin(std::atan2(n.z, n.x) * 2.0f + n.y * 6.0f + static_cast<float>(d.variant));
      if (Hash(glm::round(n * 31.0f)) > 0.965f) return d.c;  // stars
      return arm > 0.55f ? d.b : (arm > 0.2f ? Color::Lerp(d.a, d.b, 0.5f) : d.a);
    }
    case Family::Special:
      switch (d.variant) {
        case 0: {  // beach ball: six gores, white caps
          if (std::fabs(n.y) > 0.9f) return Color::White();
          const float angle = std::atan2(n.z, n.x) + 3.14159265f;
          const int gore = static_cast<int>(angle / (3.14159265f / 3.0f)) % 6;
          const std::array<Color, 3> cols = {d.a, d.b, d.c};
          return gore % 2 ? Color::White() : cols[static_cast<size_t>(gore / 2)];
        }
        case 1:  // basketball: seams
          if (std::fabs(n.x) < 0.05f || std::fabs(n.y) < 0.05f) return d.b;
          if (std::fabs(std::fabs(n.z) - 0.7f) < 0.05f) return d.b;
          return d.a;
        case 2: {  // tennis: the curving seam
          const float seam = n.y - 0.6f * std::sin(2.0f * std::atan2(n.z, n.x));
          return std::fabs(seam) < 0.08f ? d.b : d.a;
        }
        case 3: {  // eight ball: a white disc facing forward
          if (n.z > 0.85f) return (n.z > 0.95f && std::fabs(n.x) < 0.04f) ? d.c : d.b;
          return d.a;
        }
        case 4: {  // checker
          const int cx = static_cast<int>(std::floor((std::atan2(n.z, n.x) + 3.14159265f) / 0.785398f));
          const int cy = static_cast<int>(std::floor((n.y + 1.0f) * 3.0f));
          return (cx + cy) % 2 ? d.b : d.a;
        }
        case 5: {  // rainbow bands
          static const std::array<Color, 6> bow = {H(0xE84A4A), H(0xFF8A1F), H(0xFFE14D),
                                                   H(0x38C95A), H(0x2F6FE8), H(0x9B59D6)};
          const int i = std::clamp(static_cast<int>((n.y + 1.0f) * 3.0f), 0, 5);
          return bow[static_cast<size_t>(i)];
        }
        default: {  // gold with white stars
          const auto& dirs = IcosaDirections();
          for (const Vec3& dir : dirs)
            if (InStar(n, dir, 0.35f)) return d.b;
          return Color::Lerp(d.a, d.c, Hash(glm::round(n * 8.0f)) * 0.4f);
        }
      }
  }
  return d.a;
}

}  // namespace

bool IsEggBall(int id) {
  const BallData* record = Record(id);
  return record && record->ColliderType == 1;
}

bool HasOwnLight(int id) {
  const BallData* record = Record(id);
  return record && record->LightFlag == 1;
}

engine::Color BallMainColor(int id) {
  if (id < 1 || id > 70) return Color::White();
  return Designs()[static_cast<size_t>(id - 1)].a;
}

std::shared_ptr<engine::Mesh> BallModelMesh(int id) {
  if (id < 1 || id > 70) return nullptr;
  static std::map<int, std::shared_ptr<engine::Mesh>> cache;
  auto& slot = cache[id];
  if (slot) return slot;
  const Design& design = Designs()[static_cast<size_t>(id - 1)];
  const bool egg = IsEggBall(id);
  // Round balls are 0.2 in radius, like their flight sphere; eggs are longer along y.
  auto mesh = engine::MeshBuilder::Icosphere(0.2f, 3);
  mesh->MakeFlat();
  mesh->colors.assign(mesh->positions.size(), Color::White());
  for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
    const uint32_t i0 = mesh->indices[t], i1 = mesh->indices[t + 1], i2 = mesh->indices[t + 2];
    const Vec3 centre = glm::normalize(mesh->positions[i0] + mesh->positions[i1] + mesh->positions[i2]);
    const Color c = Paint(design, centre);
    mesh->colors[i0] = mesh->colors[i1] = mesh->colors[i2] = c;
  }
  if (egg) {
    // Stretch along y with a fuller bottom half.
    for (Vec3& p : mesh->positions) {
      const float k = p.y > 0 ? 1.38f : 1.18f;
      p.y *= k;
      const float taper = 1.0f - 0.12f * std::max(0.0f, p.y / 0.28f);
      p.x *= taper;
      p.z *= taper;
    }
    mesh->RecalculateNormals();
  }
  mesh->name = "Ball_" + std::to_string(id);
  mesh->RecalculateBounds();
  mesh->MarkChanged();
  slot = mesh;
  return slot;
}

engine::GameObject* BuildBallModel(int id, engine::GameObject* parent) {
  std::shared_ptr<engine::Mesh> mesh = BallModelMesh(id);
  if (!mesh) return nullptr;
  engine::GameObject* root = engine::GameObject::Create("Ball_" + std::to_string(id), parent);
  auto* renderer = root->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(mesh);
  auto material = engine::Material::Create("Lit/VertexColor");
  material->name = "Ball_" + std::to_string(id);
  const Family family = Designs()[static_cast<size_t>(id - 1)].family;
  // The balls the table marks carry their own light, which turns with the ball screen's view; the
  // others take the sun.
  if (HasOwnLight(id)) material->SetVector("_LightPos", engine::Vec4(-0.02f, 0.49f, -0.6f, 1.0f));
  if (family == Family::Galaxy || family == Family::Lava) material->SetFloat("_Flat", 0.0f);
  renderer->SetSharedMaterial(material);
  // The picture on the collection screen is rendered from this model.
  return root;
}

LONGSHOT_CONTENT(BallModels) {
  for (int id = 1; id <= 70; ++id)
    engine::Resources::RegisterTemplate("Prefabs/Balls/Ball_" + std::to_string(id), [id](engine::GameObject* parent) {
      // On the ball's layer: the ball camera draws it and the ball's shadow camera sees it.
      engine::GameObject* model = BuildBallModel(id, parent);
      if (model) model->SetLayerRecursive(Ball::SOLID_BALL_LAYER);
      return model;
    });
}

}  // namespace content
