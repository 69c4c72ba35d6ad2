/*
 * Restarts ready-made particle systems on request, at the spot the effect needs, and skips the
 * decorative ones while the device quality turns effects off. Init has to run before the first
 * burst: it seeds the systems, reserves their room and records their child systems in families_,
 * which Play walks to restart a whole effect. The show methods check the quality where it matters,
 * set a position and hand over to Play. Interface effects get their place from FxWorldPoint, and
 * the strike's flash is switched off again by a delayed message.
 */
#include "game/presentation/FxManager.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/character/DeviceQuality.h"
#include "game/flow/GameSound.h"

namespace {

// Looked up at each call and tested by the callers, so an effect still shows when no sound service
// is provided.
GameSound* Sound() {
  return engine::Service<GameSound>();
}

}  // namespace

void FxManager::Init() {
  for (const auto& material : mats)
    if (material) material->SetRenderQueue(FX_RENDER_QUEUE);
  // The run's seed starts the stream, so a run's effects look the same every time; the game's
  // own random numbers are never drawn.
  seedState_ = 0x9E3779B97F4A7C15ull ^ engine::LaunchOptions::Current().seed;
  families_.clear();
  // Seeds are dealt in the order of Systems() and then of each object's children, so reordering
  // either one gives the systems different seeds.
  for (engine::ParticleSystem* fx : Systems()) {
    Family family{fx, {}, "Effect shown: fx " + fx->gameObject().Name()};
    for (engine::ParticleSystem* member : fx->gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
      member->randomSeed = NextSeed();
      member->Reserve();
      // The search returns the root too. It needs a seed and room like the others but stays out of
      // the children, or Play would restart it twice.
      if (member != fx) family.children.emplace_back(member);
    }
    families_.push_back(std::move(family));
  }
  RegisterMessage("StopHitCamera", [this] { StopHitCamera(); });
  provision_.Provide(this);
}

void FxManager::OnDestroy() {
  provision_.Withdraw();
  ComponentSingleton<FxManager>::OnDestroy();
}

// Each call advances the state by a fixed odd step, mixes a copy and keeps bits 16 to 47 of the
// result. A zero result becomes 1, so no system is ever given seed 0.
uint32_t FxManager::NextSeed() {
  uint64_t z = (seedState_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  const auto seed = static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
  return seed != 0 ? seed : 1u;
}

// Empty references are left out, so callers can use each pointer without a test.
std::vector<engine::ParticleSystem*> FxManager::Systems() const {
  std::vector<engine::ParticleSystem*> systems;
  for (const auto* ref : {&normalGold_FX, &doubleGold_Fx, &colorRibbon, &SmokeFx, &triangleFx, &Bounce_Fx, &rotation_Fx,
                          &HitCamera, &upgradeFirework})
    if (engine::ParticleSystem* fx = ref->Get()) systems.push_back(fx);
  for (const auto& ref : fireworks_Fxs)
    if (engine::ParticleSystem* fx = ref.Get()) systems.push_back(fx);
  return systems;
}

bool FxManager::EffectsShown() {
  return DeviceQuality::EffectsOn();
}

// A null system is ignored. Root and children are restarted one by one from the list made in Init;
// a system assigned after Init is still activated and restarted, but its children are not walked
// and nothing is logged.
void FxManager::Play(engine::ParticleSystem* fx) {
  if (!fx) return;
  fx->gameObject().SetActive(true);
  // From the start again, even while the last burst still plays; its particles live on.
  fx->Stop(false);
  fx->Play(false);
  for (const Family& family : families_) {
    if (family.root.Get() != fx) continue;
    for (const auto& child : family.children)
      if (engine::ParticleSystem* member = child.Get()) {
        member->Stop(false);
        member->Play(false);
      }
    engine::Log::Debug(family.shown);
    return;
  }
}

// The point is taken on the camera's near plane and then flattened to z = 0, so only x and y of
// the viewport point matter.
engine::Vec3 FxManager::FxWorldPoint(engine::Vec3 viewPos) const {
  const engine::Camera* camera = fxFam.Get();
  if (!camera) return engine::Vec3(viewPos.x, viewPos.y, 0.0f);
  const engine::Vec3 world = camera->ViewportToWorldPoint(engine::Vec3(viewPos.x, viewPos.y, camera->nearClipPlane));
  return engine::Vec3(world.x, world.y, 0.0f);
}

void FxManager::ShowBounce(engine::Vec3 pos, engine::Vec3 normalDir) {
  if (!EffectsShown()) return;
  engine::ParticleSystem* fx = Bounce_Fx.Get();
  if (!fx) return;
  Play(fx);
  fx->transform().SetLocalPosition(pos);
  // The limit is on the squared length, so a normal shorter than about 0.0001 is not normalized,
  // which would divide by almost zero; the ring then keeps its last rotation.
  if (glm::dot(normalDir, normalDir) > 1e-8f) {
    // A normal straight up or down needs another up axis to look along.
    const engine::Vec3 n = glm::normalize(normalDir);
    const engine::Vec3 up = std::fabs(n.y) > 0.99f ? engine::Vec3(0, 0, 1) : engine::Vec3(0, 1, 0);
    fx->transform().SetLocalRotation(engine::math::LookRotation(n, up));
  }
}

void FxManager::ShowSmokeFx(engine::Vec3 position) {
  if (!EffectsShown()) return;
  if (engine::ParticleSystem* smoke = SmokeFx.Get()) {
    smoke->transform().SetPosition(position);
    Play(smoke);
  }
  if (engine::ParticleSystem* shards = triangleFx.Get()) {
    // The shards burst from the smoke's place whether or not they hang under it.
    shards->transform().SetPosition(position);
    Play(shards);
  }
}

void FxManager::NormalGoldFxShow() {
  // The sound comes before the quality check, so it is heard even when the burst is not shown.
  if (GameSound* sound = Sound()) sound->PlayGoldEffect();
  if (EffectsShown()) Play(normalGold_FX.Get());
}

void FxManager::DoubleGoldFxShow() {
  if (GameSound* sound = Sound()) sound->PlayGoldEffect();
  if (EffectsShown()) Play(doubleGold_Fx.Get());
}

void FxManager::ColorRibbonShow() {
  if (!EffectsShown() || !colorRibbon) return;
  // Both ribbon methods share one system and differ only in height, so a second call moves and
  // restarts the same ribbon.
  colorRibbon->transform().SetLocalPosition(engine::Vec3(0.0f, 150.0f, 0.0f));
  Play(colorRibbon.Get());
}

void FxManager::ColorRibbonShowLow() {
  if (!EffectsShown() || !colorRibbon) return;
  colorRibbon->transform().SetLocalPosition(engine::Vec3(0.0f, 100.0f, 0.0f));
  Play(colorRibbon.Get());
}

void FxManager::RotateFxShow() {
  if (!rotation_Fx) return;
  rotation_Fx->transform().SetLocalPosition(engine::Vec3(0.3f, 95.0f, 0.0f));
  Play(rotation_Fx.Get());
}

void FxManager::RotateFxShowLow() {
  if (!rotation_Fx) return;
  rotation_Fx->transform().SetLocalPosition(engine::Vec3(0.3f, 50.0f, 0.0f));
  Play(rotation_Fx.Get());
}

void FxManager::PlayHitCamera() {
  if (!HitCamera) return;
  Play(HitCamera.Get());
  // Drops the stop still pending from an earlier strike. With strikes at 0 s and 0.2 s the old
  // stop would end the second flash at 0.3 s, after only 0.1 s; without it the flash lasts until
  // 0.5 s.
  CancelInvoke("StopHitCamera");
  Invoke("StopHitCamera", HIT_CAMERA_TIME);
}

void FxManager::StopHitCamera() {
  if (engine::ParticleSystem* fx = HitCamera.Get()) fx->gameObject().SetActive(false);
}

void FxManager::ShowFireworks(engine::Vec3 viewPos, bool playsound) {
  if (playsound)
    if (GameSound* sound = Sound()) sound->PlayUnlockEffect();
  if (!EffectsShown() || fireworks_Fxs.empty()) return;
  const engine::Vec3 point = FxWorldPoint(viewPos);
  // The fireworks share one parent, so moving it through the first firework places them all and
  // keeps their spacing.
  if (engine::ParticleSystem* first = fireworks_Fxs.front().Get())
    if (engine::Transform* parent = first->transform().Parent()) parent->SetPosition(point);
  for (const auto& firework : fireworks_Fxs) Play(firework.Get());
}

void FxManager::ShowUpgradeFireworks(engine::Vec3 viewPos) {
  if (!EffectsShown() || !upgradeFirework) return;
  upgradeFirework->transform().SetPosition(FxWorldPoint(viewPos));
  Play(upgradeFirework.Get());
}
