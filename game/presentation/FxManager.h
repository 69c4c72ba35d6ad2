#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "game/flow/Effects.h"
#include "game/shared/ComponentSingleton.h"

namespace engine {
class Camera;
class Material;
class ParticleSystem;
}  // namespace engine

// The particle effects other classes ask for by name: bounce rings and car smoke in the world,
// and, in the effects' own world in front of `fxFam` (drawn over the interface), gold bursts,
// confetti ribbons, the level-up glow, fireworks, the upgrade firework and the Perfect strike's
// flash. Decorative effects show only while the DeviceQuality shows effects; the gold sounds,
// the rotating glow and the flash play at every level. Provides Effects while it lives.
//
// The systems are set by the scene and pooled: each is made once, with room for its particles,
// and replayed, so a burst allocates nothing. Their random numbers come from a stream of the
// manager's own (seeded from the run's seed), never from the game's, so effects never change
// where a kick lands.
class FxManager : public ComponentSingleton<FxManager>, public Effects {
 public:
  // The effect materials draw after the ordinary transparent geometry.
  static constexpr int FX_RENDER_QUEUE = 3200;
  // Seconds the Perfect strike's flash stays on.
  static constexpr float HIT_CAMERA_TIME = 0.3f;

  engine::Ref<engine::ParticleSystem> normalGold_FX;
  engine::Ref<engine::ParticleSystem> doubleGold_Fx;
  engine::Ref<engine::ParticleSystem> colorRibbon;
  engine::Ref<engine::ParticleSystem> SmokeFx;
  engine::Ref<engine::ParticleSystem> triangleFx;
  engine::Ref<engine::ParticleSystem> Bounce_Fx;
  engine::Ref<engine::ParticleSystem> rotation_Fx;
  engine::Ref<engine::ParticleSystem> HitCamera;
  engine::Ref<engine::ParticleSystem> upgradeFirework;
  // Every firework, all children of one parent.
  std::vector<engine::Ref<engine::ParticleSystem>> fireworks_Fxs;
  // Maps the interface's viewport points into the effects' world, and draws that world.
  engine::Ref<engine::Camera> fxFam;
  std::vector<std::shared_ptr<engine::Material>> mats;

  void ShowBounce(engine::Vec3 pos, engine::Vec3 normalDir) override;
  void ShowSmokeFx(engine::Vec3 position) override;
  void NormalGoldFxShow() override;
  void DoubleGoldFxShow() override;
  void ColorRibbonShow() override;
  void ColorRibbonShowLow() override;
  void RotateFxShow() override;
  void RotateFxShowLow() override;
  void PlayHitCamera() override;
  void StopHitCamera();
  void ShowFireworks(engine::Vec3 viewPos, bool playsound) override;
  void ShowUpgradeFireworks(engine::Vec3 viewPos) override;

  // The point of the effects' world at viewport point `viewPos` (z = 0); the point itself
  // without an effects camera.
  engine::Vec3 FxWorldPoint(engine::Vec3 viewPos) const;
  // Every system the manager plays, the fireworks included (not their child systems).
  std::vector<engine::ParticleSystem*> Systems() const;

 protected:
  // Gives the materials their queue and the systems their seeds and room, registers the flash's
  // end, and provides the Effects service.
  void Init() override;
  void OnDestroy() override;

 private:
  static bool EffectsShown();
  // Activates the system's object, restarts it with its child systems and logs
  // "Effect shown: fx NAME".
  void Play(engine::ParticleSystem* fx);
  // Splitmix64 over the manager's own state: the systems' seeds.
  uint32_t NextSeed();

  uint64_t seedState_ = 0;
  // Each played system's child systems, collected once so a replay allocates nothing.
  struct Family {
    engine::Ref<engine::ParticleSystem> root;
    std::vector<engine::Ref<engine::ParticleSystem>> children;
    std::string shown;  // its log line, made once
  };
  std::vector<Family> families_;
  engine::Provision<Effects> provision_;  // withdrawn when the manager goes
};
