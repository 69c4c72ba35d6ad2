// The effects of the game scene: the bounce ring and the car smoke in the world, and the
// interface's effects (gold bursts, confetti ribbons, the level-up glow, the Perfect strike's
// flash, fireworks, the upgrade firework) in a world of their own drawn over the interface; and
// the two shadow templates "Items/PlayerRealTimeShadow" and "Items/BallRealTimeShadow".
#include "content/effects/EffectsRig.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "game/presentation/FxManager.h"
#include "game/presentation/RealTimeShadow.h"
#include "game/presentation/RealTimeShadowBall.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::MinMax;
using engine::ParticleSystem;
using engine::Vec3;

// ---- Sprites, drawn once ----

// A white shape on a clear square: `inside(x, y)` (−1..1 each) gives its coverage 0..1.
template <class Inside>
std::shared_ptr<engine::Texture> ShapeTexture(const char* name, int n, Inside inside) {
  auto texture = std::make_shared<engine::Texture>(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(n) * 2.0f - 1.0f;
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(n) * 2.0f - 1.0f;
      texture->SetPixel(x, y, Color(1, 1, 1, std::clamp(inside(u, v), 0.0f, 1.0f)));
    }
  texture->wrap = engine::TextureWrap::Clamp;
  texture->name = name;
  return texture;
}

// Soft edges one pixel wide: coverage from a signed distance (negative inside) in texels.
float Edge(float distance, int n) {
  return 0.5f - distance * static_cast<float>(n) * 0.5f;
}

// A shard: a sharp triangle pointing up.
std::shared_ptr<engine::Texture> ShardTexture() {
  static auto texture = ShapeTexture("Shard", 32, [](float u, float v) {
    // Edges of the triangle (0, -0.9), (0.8, 0.8), (-0.8, 0.8), rows from the top.
    const float d1 = v - 0.8f;
    const float d2 = (2.0f * u - v - 0.9f) / std::sqrt(5.0f);
    const float d3 = (-2.0f * u - v - 0.9f) / std::sqrt(5.0f);
    return Edge(std::max({d1, d2, d3}), 32);
  });
  return texture;
}

// A confetti ribbon: a narrow strip across the square.
std::shared_ptr<engine::Texture> RibbonTexture() {
  static auto texture = ShapeTexture(
      "Ribbon", 32, [](float u, float v) { return Edge(std::max(std::fabs(u) - 0.9f, std::fabs(v) - 0.28f), 32); });
  return texture;
}

// A four-pointed sparkle with a soft core.
std::shared_ptr<engine::Texture> SparkleTexture() {
  static auto texture = ShapeTexture("Sparkle", 64, [](float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    const float star = std::max(0.0f, 1.0f - std::sqrt(std::fabs(u * v)) * 6.0f - r * 0.9f);
    const float core = std::max(0.0f, 1.0f - r * 2.2f);
    return std::min(1.0f, star + core);
  });
  return texture;
}

// Soft rays around a bright centre: the level-up glow.
std::shared_ptr<engine::Texture> RaysTexture() {
  static auto texture = ShapeTexture("Rays", 128, [](float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    const float a = std::atan2(v, u);
    const float rays = 0.5f + 0.5f * std::cos(a * 12.0f);
    const float fade = std::max(0.0f, 1.0f - r);
    return fade * fade * (0.35f + 0.65f * rays * rays) + std::max(0.0f, 0.6f - r * 1.6f);
  });
  return texture;
}

// ---- Systems ----

// A one-shot burst that waits, inactive, to be played.
ParticleSystem* MakeSystem(const char* name, GameObject* parent, std::vector<std::shared_ptr<engine::Material>>& mats,
                           const char* shader, std::shared_ptr<engine::Texture> texture, int layer) {
  GameObject* object = GameObject::Create(name, parent);
  object->SetLayer(layer);
  auto* fx = object->AddComponent<ParticleSystem>();
  fx->playOnAwake = false;
  fx->loop = false;
  fx->rateOverTime = 0.0f;
  fx->simulationSpace = engine::SimulationSpace::World;
  auto material = engine::Material::Create(shader);
  material->name = std::string(name) + "_mat";
  if (texture) material->SetTexture("_MainTex", std::move(texture));
  fx->SetSharedMaterial(material);
  mats.push_back(std::move(material));
  object->SetActive(false);
  return fx;
}

// Fades out over the last part of the life.
engine::Gradient FadeOut(float from = 1.0f) {
  engine::Gradient g;
  g.SetKeys({{Color::White(), 0.0f}, {Color::White(), 1.0f}}, {{1.0f, 0.0f}, {1.0f, from}, {0.0f, 1.0f}});
  return g;
}

// ---- In the world (metres) ----

void BuildWorldEffects(FxManager& fx, GameObject* root) {
  constexpr int layer = 0;
  // The tap bounce: a ring of bright sparks racing out over the surface the ball touched.
  ParticleSystem* bounce = MakeSystem("Bounce_Fx", root, fx.mats, "Particles/Additive", nullptr, layer);
  bounce->simulationSpace = engine::SimulationSpace::Local;
  bounce->duration = 0.3f;
  bounce->bursts = {{0.0f, 48, 1, 0.1f}};
  bounce->shape = engine::ParticleShape::Circle;
  bounce->shapeRadius = 0.35f;
  bounce->startSpeed = MinMax(9.0f, 10.0f);
  bounce->startLifetime = MinMax(0.35f, 0.45f);
  bounce->startSize = MinMax(0.55f, 0.75f);
  bounce->startColor = Color::Hex(0xFFFFFF);
  bounce->startColorMax = Color::Hex(0x7FE8FF);
  bounce->drag = 2.5f;
  bounce->sizeOverLifetimeEnabled = true;
  bounce->sizeOverLifetime = engine::LinearCurve(1.0f, 0.2f);
  bounce->colorOverLifetimeEnabled = true;
  bounce->colorOverLifetime = FadeOut(0.5f);
  bounce->maxParticles = 96;
  fx.Bounce_Fx.Reset(bounce);

  // A smashed car: a puff of dust that swells and thins, and shards of its body.
  ParticleSystem* smoke = MakeSystem("SmokeFx", root, fx.mats, "Particles/Alpha", nullptr, layer);
  smoke->duration = 0.3f;
  smoke->bursts = {{0.0f, 22, 1, 0.1f}};
  smoke->shape = engine::ParticleShape::Sphere;
  smoke->shapeRadius = 1.6f;
  smoke->emitFromVolume = true;
  smoke->startSpeed = MinMax(1.5f, 4.5f);
  smoke->startLifetime = MinMax(0.9f, 1.6f);
  smoke->startSize = MinMax(3.0f, 5.5f);
  smoke->startRotation = MinMax(0.0f, 360.0f);
  smoke->angularVelocity = MinMax(-40.0f, 40.0f);
  smoke->startColor = Color::Hex(0xF4F4F4, 0.9f);
  smoke->startColorMax = Color::Hex(0xB8BEC6, 0.9f);
  smoke->gravityModifier = -0.08f;
  smoke->drag = 1.2f;
  smoke->sizeOverLifetimeEnabled = true;
  smoke->sizeOverLifetime = engine::LinearCurve(0.6f, 1.5f);
  smoke->colorOverLifetimeEnabled = true;
  smoke->colorOverLifetime = FadeOut(0.35f);
  smoke->maxParticles = 48;
  fx.SmokeFx.Reset(smoke);

  ParticleSystem* shards =
      MakeSystem("triangleFx", &smoke->gameObject(), fx.mats, "Particles/Alpha", ShardTexture(), layer);
  shards->gameObject().SetActive(true);  // plays with the smoke, under it
  shards->duration = 0.3f;
  shards->bursts = {{0.0f, 30, 1, 0.1f}};
  shards->shape = engine::ParticleShape::Hemisphere;
  shards->shapeRadius = 1.0f;
  shards->startSpeed = MinMax(9.0f, 18.0f);
  shards->startLifetime = MinMax(0.7f, 1.2f);
  shards->startSize = MinMax(0.5f, 1.1f);
  shards->startRotation = MinMax(0.0f, 360.0f);
  shards->angularVelocity = MinMax(-720.0f, 720.0f);
  shards->startColor = Color::Hex(0xE84A4A);
  shards->startColorMax = Color::Hex(0xF4F4F4);
  shards->gravityModifier = 2.0f;
  shards->colorOverLifetimeEnabled = true;
  shards->colorOverLifetime = FadeOut(0.7f);
  shards->maxParticles = 64;
  fx.triangleFx.Reset(shards);
}

// ---- Over the interface (interface units: 800 high, origin at the centre, +y up) ----

void BuildInterfaceEffects(FxManager& fx, GameObject* root) {
  const int layer = kEffectsLayer;
  auto common = [](ParticleSystem* p) {
    p->useUnscaledTime = true;  // the interface's effects run on real time
  };

  // A kick's reward: gold sparkles fountaining from the amount.
  auto gold = [&](const char* name, int count, float speed, float spread) {
    ParticleSystem* p = MakeSystem(name, root, fx.mats, "Particles/Alpha", SparkleTexture(), layer);
    common(p);
    p->transform().SetLocalPosition({0.0f, 60.0f, 0.0f});
    p->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // the cone opens upwards
    p->duration = 0.6f;
    p->shape = engine::ParticleShape::Cone;
    p->shapeAngle = spread;
    p->shapeRadius = 30.0f;
    p->startSpeed = MinMax(speed * 0.55f, speed);
    p->startLifetime = MinMax(0.8f, 1.3f);
    p->startSize = MinMax(18.0f, 34.0f);
    p->startRotation = MinMax(0.0f, 90.0f);
    p->angularVelocity = MinMax(-180.0f, 180.0f);
    p->startColor = Color::Hex(0xFFC93C);
    p->startColorMax = Color::Hex(0xE39B17);
    p->gravityModifier = 90.0f;
    p->colorOverLifetimeEnabled = true;
    p->colorOverLifetime = FadeOut(0.7f);
    p->bursts = {{0.0f, count, 1, 0.1f}};
    p->maxParticles = count * 2;
    return p;
  };
  fx.normalGold_FX.Reset(gold("normalGold_FX", 40, 620.0f, 28.0f));
  ParticleSystem* doubled = gold("doubleGold_Fx", 60, 760.0f, 40.0f);
  doubled->bursts = {{0.0f, 60, 2, 0.25f}};
  doubled->maxParticles = 140;
  // Doubled: a second, paler wave of sparkles with the gold.
  ParticleSystem* pale =
      MakeSystem("paleGold", &doubled->gameObject(), fx.mats, "Particles/Additive", SparkleTexture(), layer);
  pale->gameObject().SetActive(true);
  common(pale);
  pale->duration = 0.6f;
  pale->shape = engine::ParticleShape::Cone;
  pale->shapeAngle = 50.0f;
  pale->shapeRadius = 40.0f;
  pale->startSpeed = MinMax(300.0f, 700.0f);
  pale->startLifetime = MinMax(0.6f, 1.1f);
  pale->startSize = MinMax(14.0f, 26.0f);
  pale->startColor = Color::Hex(0xFFF1B8);
  pale->startColorMax = Color::White();
  pale->gravityModifier = 60.0f;
  pale->colorOverLifetimeEnabled = true;
  pale->colorOverLifetime = FadeOut(0.5f);
  pale->bursts = {{0.1f, 40, 1, 0.1f}};
  pale->maxParticles = 60;
  fx.doubleGold_Fx.Reset(doubled);

  // Confetti ribbons tumbling down, in the palette's colours (one system per pair of colours).
  const std::pair<uint32_t, uint32_t> ribbonColours[] = {
      {0xE84A4A, 0xFF8A1F}, {0x38C95A, 0x3FB6E8}, {0xFFC93C, 0xFFFFFF}, {0x3E9BFF, 0xB36BFF}};
  ParticleSystem* ribbons = nullptr;
  for (const auto& [from, to] : ribbonColours) {
    GameObject* parent = ribbons ? &ribbons->gameObject() : root;
    ParticleSystem* p =
        MakeSystem(ribbons ? "ribbons" : "colorRibbon", parent, fx.mats, "Particles/Alpha", RibbonTexture(), layer);
    if (ribbons) p->gameObject().SetActive(true);
    common(p);
    p->duration = 0.4f;
    p->shape = engine::ParticleShape::Sphere;
    p->shapeRadius = 40.0f;
    p->startSpeed = MinMax(260.0f, 560.0f);
    p->startLifetime = MinMax(1.8f, 2.6f);
    p->startSize = MinMax(16.0f, 26.0f);
    p->startRotation = MinMax(0.0f, 360.0f);
    p->angularVelocity = MinMax(-540.0f, 540.0f);
    p->startColor = Color::Hex(from);
    p->startColorMax = Color::Hex(to);
    p->gravityModifier = 40.0f;
    p->drag = 1.6f;
    p->colorOverLifetimeEnabled = true;
    p->colorOverLifetime = FadeOut(0.75f);
    p->bursts = {{0.0f, 22, 1, 0.1f}};
    p->maxParticles = 48;
    if (!ribbons) ribbons = p;
  }
  fx.colorRibbon.Reset(ribbons);

  // The level-up glow: soft rays turning slowly behind the cup.
  ParticleSystem* glow = MakeSystem("rotation_Fx", root, fx.mats, "Particles/Additive", RaysTexture(), layer);
  common(glow);
  glow->duration = 0.2f;
  glow->shape = engine::ParticleShape::Point;
  glow->startSpeed = 0.0f;
  glow->startLifetime = 2.4f;
  glow->startSize = MinMax(330.0f, 380.0f);
  glow->startRotation = MinMax(0.0f, 360.0f);
  glow->angularVelocity = MinMax(35.0f, 55.0f);
  glow->startColor = Color::Hex(0xFFE9A0, 0.8f);
  glow->startColorMax = Color::Hex(0xFFFFFF, 0.6f);
  glow->colorOverLifetimeEnabled = true;
  glow->colorOverLifetime.SetKeys({{Color::White(), 0.0f}, {Color::White(), 1.0f}},
                                  {{0.0f, 0.0f}, {1.0f, 0.2f}, {1.0f, 0.7f}, {0.0f, 1.0f}});
  glow->bursts = {{0.0f, 2, 1, 0.1f}};
  glow->maxParticles = 4;
  fx.rotation_Fx.Reset(glow);

  // The Perfect strike's flash: the whole screen white for a moment.
  ParticleSystem* flash = MakeSystem("HitCamera", root, fx.mats, "Particles/Alpha", engine::Texture::White(), layer);
  common(flash);
  flash->duration = 0.1f;
  flash->shape = engine::ParticleShape::Point;
  flash->startSpeed = 0.0f;
  flash->startLifetime = FxManager::HIT_CAMERA_TIME;
  flash->startSize = 3000.0f;
  flash->startColor = Color::White().WithAlpha(0.85f);
  flash->startColorMax = flash->startColor;
  flash->colorOverLifetimeEnabled = true;
  flash->colorOverLifetime = FadeOut(0.15f);
  flash->bursts = {{0.0f, 1, 1, 0.1f}};
  flash->maxParticles = 2;
  fx.HitCamera.Reset(flash);

  // Fireworks: three shells bursting one after another around their parent.
  GameObject* fireworks = GameObject::Create("Fireworks", root);
  fireworks->SetLayer(layer);
  const struct {
    Vec3 at;
    float delay;
    uint32_t from, to;
  } shells[] = {{{-120.0f, 40.0f, 0.0f}, 0.0f, 0xFF8A1F, 0xFFC93C},
                {{115.0f, 95.0f, 0.0f}, 0.3f, 0x3FB6E8, 0xFFFFFF},
                {{-10.0f, -40.0f, 0.0f}, 0.6f, 0xE84A4A, 0xFFC93C},
                {{40.0f, 150.0f, 0.0f}, 0.85f, 0x38C95A, 0xFFF1B8}};
  int index = 0;
  for (const auto& shell : shells) {
    const std::string name = "Firework_" + std::to_string(index++);
    ParticleSystem* p = MakeSystem(name.c_str(), fireworks, fx.mats, "Particles/Alpha", SparkleTexture(), layer);
    common(p);
    p->transform().SetLocalPosition(shell.at);
    p->startDelay = shell.delay;
    p->duration = 0.2f;
    p->shape = engine::ParticleShape::Sphere;
    p->shapeRadius = 6.0f;
    p->startSpeed = MinMax(230.0f, 290.0f);
    p->startLifetime = MinMax(0.9f, 1.3f);
    p->startSize = MinMax(16.0f, 24.0f);
    p->startColor = Color::Hex(shell.from);
    p->startColorMax = Color::Hex(shell.to);
    p->gravityModifier = 12.0f;
    p->drag = 2.0f;
    p->sizeOverLifetimeEnabled = true;
    p->sizeOverLifetime = engine::LinearCurve(1.0f, 0.35f);
    p->colorOverLifetimeEnabled = true;
    p->colorOverLifetime = FadeOut(0.6f);
    p->bursts = {{0.0f, 44, 1, 0.1f}};
    p->maxParticles = 64;
    fx.fireworks_Fxs.emplace_back(p);
  }

  // Buying an upgrade: a small burst of green and gold sparks at the button.
  ParticleSystem* upgrade = MakeSystem("upgradeFirework", root, fx.mats, "Particles/Alpha", SparkleTexture(), layer);
  common(upgrade);
  upgrade->duration = 0.2f;
  upgrade->shape = engine::ParticleShape::Sphere;
  upgrade->shapeRadius = 10.0f;
  upgrade->startSpeed = MinMax(150.0f, 260.0f);
  upgrade->startLifetime = MinMax(0.5f, 0.85f);
  upgrade->startSize = MinMax(12.0f, 20.0f);
  upgrade->startColor = Color::Hex(0x38C95A);
  upgrade->startColorMax = Color::Hex(0xFFC93C);
  upgrade->gravityModifier = 20.0f;
  upgrade->drag = 2.5f;
  upgrade->colorOverLifetimeEnabled = true;
  upgrade->colorOverLifetime = FadeOut(0.6f);
  upgrade->bursts = {{0.0f, 36, 1, 0.1f}};
  upgrade->maxParticles = 48;
  fx.upgradeFirework.Reset(upgrade);
}

// A shadow template: an object carrying the component, found by the character and the ball when
// their effects first show.
template <class Shadow>
GameObject* BuildShadow(const char* name, GameObject* parent) {
  engine::BuildScope scope;
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<Shadow>();
  return object;
}

}  // namespace

GameObject* BuildEffects(engine::Scene& scene) {
  engine::BuildScope scope;
  GameObject* root = GameObject::Create("FxManager", scene);
  auto* fx = root->AddComponent<FxManager>();
  BuildWorldEffects(*fx, GameObject::Create("Fx_World", root));

  // The effects' world lies far below the course, where no other camera looks.
  GameObject* ui = GameObject::Create("Fx_Interface", root);
  ui->SetLayer(kEffectsLayer);
  ui->transform().SetPosition({0.0f, -20000.0f, 0.0f});
  GameObject* camObject = GameObject::Create("FxCamera", ui);
  camObject->SetLayer(kEffectsLayer);
  camObject->transform().SetLocalPosition({0.0f, 0.0f, -50.0f});
  auto* camera = camObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 400.0f;
  camera->nearClipPlane = 1.0f;
  camera->farClipPlane = 100.0f;
  camera->cullingMask = 1u << kEffectsLayer;
  camera->clearFlags = engine::CameraClearFlags::Depth;
  camera->overlayOrder = kEffectsOverlayOrder;
  fx->fxFam.Reset(camera);
  BuildInterfaceEffects(*fx, ui);
  return root;
}

LONGSHOT_CONTENT(EffectsRig) {
  engine::Resources::RegisterTemplate("Items/PlayerRealTimeShadow", [](GameObject* parent) {
    return BuildShadow<RealTimeShadow>("PlayerRealTimeShadow", parent);
  });
  engine::Resources::RegisterTemplate("Items/BallRealTimeShadow", [](GameObject* parent) {
    return BuildShadow<RealTimeShadowBall>("BallRealTimeShadow", parent);
  });
}

}  // namespace content
