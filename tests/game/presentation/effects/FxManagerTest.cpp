// The effects manager of the game scene: each operation's gate (effects on or off, the sounds at
// every level), where each effect plays, the flash's end, the effect materials' queue, and the
// pooled systems that draw no random number of the game's.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FakeServices.h"
#include "RuntimeTest.h"
#include "content/ContentRegistry.h"
#include "content/effects/EffectsRig.h"
#include "engine/core/Random.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/flow/Effects.h"
#include "game/presentation/FxManager.h"
#include "game/presentation/QualityManager.h"

namespace {

using engine::Vec3;

class FxManagerTest : public RuntimeTest {
 protected:
  // The order matters: quality is set before the manager that goes by it exists, content is
  // registered before the rig is built, and the fake sound is there before the effects can call
  // it. An empty quality leaves the launch option unset.
  void Build(std::optional<std::string> quality) {
    engine::LaunchOptions::Current().quality = std::move(quality);
    content::RegisterAll();
    engine::GameObject::Create("QualityManager")->AddComponent<QualityManager>();
    sound = engine::GameObject::Create("Sound")->AddComponent<fakes::FakeGameSound>();
    fx = content::BuildEffects(runtime->Scenes().ActiveScene())->GetComponent<FxManager>();
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    // The option belongs to the process, not to the runtime, so the base class's teardown doesn't
    // clear it.
    engine::LaunchOptions::Current().quality.reset();
  }
  // An unset reference counts as not playing, and so does a running system under a switched-off
  // parent, because it would not be seen.
  static bool Playing(const engine::Ref<engine::ParticleSystem>& p) {
    return p && p->gameObject().ActiveInHierarchy() && p->IsPlaying();
  }
  FxManager* fx = nullptr;
  fakes::FakeGameSound* sound = nullptr;
};

struct GateCase {
  const char* name;
  std::function<void(Effects&)> call;
  // Returns a reference to the manager's own member. The lambdas therefore spell out a reference
  // return type; without it they would return a copy, and this function would hand back a
  // reference to a dead temporary.
  std::function<const engine::Ref<engine::ParticleSystem>&(FxManager&)> system;
  bool atLow;         // plays with effects off
  const char* sound;  // the sound it plays at every level, or nullptr
};

// Built once on first use and shared by the gate test and the random number test, so a new entry
// is covered by both.
const std::vector<GateCase>& GateCases() {
  static const std::vector<GateCase> cases = {{"ShowBounce",
                                               [](Effects& e) {
                                                 e.ShowBounce({0, 1, 2}, {0, 1, 0});
                                               },
                                               [](FxManager & f) -> const auto& {return f.Bounce_Fx;
}
, false, nullptr
}  // namespace
, {"ShowSmokeFx", [](Effects& e) { e.ShowSmokeFx({3, 0, 40}); }, [](FxManager& f) -> const auto& {return f.SmokeFx;
}
, false, nullptr
}
, {"NormalGoldFxShow", [](Effects& e) { e.NormalGoldFxShow(); },
   [](FxManager& f) -> const auto& {return f.normalGold_FX;
}
, false, "PlayGoldEffect"
}
, {"DoubleGoldFxShow", [](Effects& e) { e.DoubleGoldFxShow(); },
   [](FxManager& f) -> const auto& {return f.doubleGold_Fx;
}
, false, "PlayGoldEffect"
}
, {"ColorRibbonShow", [](Effects& e) { e.ColorRibbonShow(); }, [](FxManager& f) -> const auto& {return f.colorRibbon;
}
, false, nullptr
}
, {"ColorRibbonShowLow", [](Effects& e) { e.ColorRibbonShowLow(); },
   [](FxManager& f) -> const auto& {return f.colorRibbon;
}
, false, nullptr
}
, {"RotateFxShow", [](Effects& e) { e.RotateFxShow(); }, [](FxManager& f) -> const auto& {return f.rotation_Fx;
}
, true, nullptr
}
, {"RotateFxShowLow", [](Effects& e) { e.RotateFxShowLow(); }, [](FxManager& f) -> const auto& {return f.rotation_Fx;
}
, true, nullptr
}
, {"PlayHitCamera", [](Effects& e) { e.PlayHitCamera(); }, [](FxManager& f) -> const auto& {return f.HitCamera;
}
, true, nullptr
}
, {"ShowFireworks",
   [](Effects& e) {
     // The flag asks for the sound, so this entry expects one; the call with false is checked
     // apart from the table.
     e.ShowFireworks({0.5f, 0.6f, 0}, true);
   },
   [](FxManager& f) -> const auto& {return f.fireworks_Fxs.front();
}
, false, "PlayUnlockEffect"
}
, {"ShowUpgradeFireworks",
   [](Effects& e) {
     e.ShowUpgradeFireworks({0.2f, 0.1f, 0});
   },
   [](FxManager& f) -> const auto& {return f.upgradeFirework;
}
, false, nullptr
}
,
}
;
return cases;
}

class FxGate : public FxManagerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FxGate, EachEffectPlaysWhenItsGateAllowsAndItsSoundAtEveryLevel) {
  // Only "low" turns the effects off; medium and high must behave alike at these gates.
  const bool effectsOn = std::string(GetParam()) != "low";
  Build(GetParam());
  Effects* effects = engine::Service<Effects>();
  ASSERT_EQ(effects, static_cast<Effects*>(fx));
  for (const GateCase& c : GateCases()) {
    // Cleared for each entry, so the count of 1 below belongs to this call alone. Two gold effects
    // share a sound name and would otherwise add up.
    sound->calls.clear();
    c.call(*effects);
    // At "low", ShowBounce must stay still while RotateFxShow plays; at "medium" both play.
    EXPECT_EQ(Playing(c.system(*fx)), effectsOn || c.atLow) << c.name;
    // The sound doesn't depend on the effects gate: at "low", NormalGoldFxShow shows no particles
    // but still makes one PlayGoldEffect call.
    if (c.sound) {
      EXPECT_EQ(sound->Count(c.sound), 1) << c.name << " plays its sound at every level";
    }
  }
  // Fireworks without sound stay silent.
  sound->calls.clear();
  effects->ShowFireworks({0.5f, 0.6f, 0}, false);
  EXPECT_EQ(sound->Count("PlayUnlockEffect"), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, FxGate, ::testing::Values("low", "medium", "high"));

TEST_F(FxManagerTest, EffectsPlayWhereTheyAreAskedFor) {
  Build("high");
  // The bounce ring at the contact, looking along its normal.
  fx->ShowBounce({1, 2, 3}, {1, 0, 0});
  EXPECT_EQ(fx->Bounce_Fx->transform().LocalPosition(), Vec3(1, 2, 3));
  // For unit vectors a dot product of 1 means the same direction, so no particular roll about the
  // normal is asked for.
  EXPECT_NEAR(glm::dot(fx->Bounce_Fx->transform().Forward(), Vec3(1, 0, 0)), 1.0f, 1e-5f);
  fx->ShowBounce({0, 0, 0}, {0, 1, 0});  // straight up needs another up axis
  EXPECT_NEAR(glm::dot(fx->Bounce_Fx->transform().Forward(), Vec3(0, 1, 0)), 1.0f, 1e-5f);
  // Smoke and shards at the car.
  fx->ShowSmokeFx({5, 1, 120});
  EXPECT_EQ(fx->SmokeFx->transform().Position(), Vec3(5, 1, 120));
  // One call places two systems, the smoke and the triangles, and both must land on the same world
  // point.
  EXPECT_EQ(fx->triangleFx->transform().Position(), Vec3(5, 1, 120));
  EXPECT_TRUE(Playing(fx->triangleFx));
  // The ribbons and the glow at their heights over the interface.
  fx->ColorRibbonShow();
  EXPECT_EQ(fx->colorRibbon->transform().LocalPosition(), Vec3(0, 150, 0));
  fx->ColorRibbonShowLow();
  EXPECT_EQ(fx->colorRibbon->transform().LocalPosition(), Vec3(0, 100, 0));
  fx->RotateFxShow();
  EXPECT_EQ(fx->rotation_Fx->transform().LocalPosition(), Vec3(0.3f, 95, 0));
  fx->RotateFxShowLow();
  EXPECT_EQ(fx->rotation_Fx->transform().LocalPosition(), Vec3(0.3f, 50, 0));
  // Fireworks: their common parent at the viewport point through the effects camera, at z 0.
  const engine::Camera* camera = fx->fxFam.Get();
  ASSERT_NE(camera, nullptr);
  fx->ShowFireworks({0.5f, 0.6f, 0}, false);
  const Vec3 parent = fx->fireworks_Fxs.front()->transform().Parent()->Position();
  // The near plane is only the depth used to find x and y; the parent is then put at z 0, so its z
  // is checked on its own.
  const Vec3 expected = camera->ViewportToWorldPoint({0.5f, 0.6f, camera->nearClipPlane});
  EXPECT_NEAR(parent.x, expected.x, 1e-3f);
  EXPECT_NEAR(parent.y, expected.y, 1e-3f);
  EXPECT_EQ(parent.z, 0.0f);
  // Projecting back proves that the change of depth didn't shift the point on screen. That fits a
  // camera without perspective; with perspective, y would drift away from 0.6.
  const Vec3 viewport = camera->WorldToViewportPoint(parent);
  EXPECT_NEAR(viewport.x, 0.5f, 1e-4f);
  EXPECT_NEAR(viewport.y, 0.6f, 1e-4f);
  // The gate test looks at the first firework only, so here each one is checked.
  for (const auto& firework : fx->fireworks_Fxs) EXPECT_TRUE(Playing(firework));
  fx->ShowUpgradeFireworks({0.2f, 0.1f, 0});
  const Vec3 upgrade = camera->WorldToViewportPoint(fx->upgradeFirework->transform().Position());
  EXPECT_NEAR(upgrade.x, 0.2f, 1e-4f);
  EXPECT_NEAR(upgrade.y, 0.1f, 1e-4f);
  EXPECT_EQ(fx->upgradeFirework->transform().Position().z, 0.0f);
}

TEST_F(FxManagerTest, TheFlashGoesOffAfterAThirdOfASecondEvenAtLowQuality) {
  Build("low");
  fx->PlayHitCamera();
  // Looks at the object's own switch: the flash ends by being switched off, not just by running
  // out of particles.
  EXPECT_TRUE(fx->HitCamera->gameObject().ActiveSelf());
  Frames(12);  // 0.2 s
  EXPECT_TRUE(fx->HitCamera->gameObject().ActiveSelf());
  // 12 and 8 frames make 20, which is a third of a second, so the flash ends between the two
  // checks.
  Frames(8);  // 0.33 s
  EXPECT_FALSE(fx->HitCamera->gameObject().ActiveSelf());
}

TEST_F(FxManagerTest, EffectMaterialsDrawAfterTheTransparentQueueAndSystemsArePooled) {
  Build("high");
  // Without this an empty list would pass the loop below with nothing checked.
  ASSERT_FALSE(fx->mats.empty());
  for (const auto& m : fx->mats) EXPECT_EQ(m->RenderQueueValue(), FxManager::FX_RENDER_QUEUE) << m->name;
  // Every system, child systems too, has its own seed and room for its particles.
  std::vector<engine::ParticleSystem*> systems;
  // Inactive children are included, since a system may be switched off until it plays. A system
  // reachable from two roots is kept once, or its seed would look like a duplicate.
  for (engine::ParticleSystem* root : fx->Systems())
    for (engine::ParticleSystem* p : root->gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
      if (std::find(systems.begin(), systems.end(), p) == systems.end()) systems.push_back(p);
  EXPECT_GE(systems.size(), 16u);
  std::vector<uint32_t> seeds;
  for (engine::ParticleSystem* p : systems) {
    EXPECT_NE(p->randomSeed, 0u) << p->gameObject().Name();
    // Room for the maximum is reserved up front, so a burst doesn't have to grow the particle
    // storage while the game runs.
    EXPECT_GE(p->Particles().capacity(), static_cast<size_t>(p->maxParticles)) << p->gameObject().Name();
    seeds.push_back(p->randomSeed);
  }
  // Sorting puts equal seeds side by side, so checking neighbours is enough to find a repeat.
  std::sort(seeds.begin(), seeds.end());
  EXPECT_EQ(std::adjacent_find(seeds.begin(), seeds.end()), seeds.end()) << "no two systems share a stream";
}

// Effects never change where a kick lands: bursts of every effect draw nothing from the game's
// random numbers, which the landing's road boards and pick-ups use.
TEST_F(FxManagerTest, BurstsDrawNoneOfTheGamesRandomNumbers) {
  Build("high");
  engine::Random::InitState(99);
  // The first number after seed 99, drawn with no effect in between, is what the game should still
  // get after the bursts.
  const uint32_t expected = [] {
    engine::Random::InitState(99);
    return engine::Random::NextUInt();
  }();
  // Seeds again, because working out the expected value has moved the generator on by one.
  engine::Random::InitState(99);
  for (const GateCase& c : GateCases()) c.call(*fx);
  // Particles may also be emitted and moved during later frames, so those have to leave the
  // generator alone too.
  Frames(30);
  // Guards against an empty proof: effects that never played would draw no numbers either.
  EXPECT_GT(fx->SmokeFx->ParticleCount() + fx->normalGold_FX->ParticleCount(), 0) << "the bursts did play";
  // A single draw by an effect would make this the second number of the sequence and fail the
  // test.
  EXPECT_EQ(engine::Random::NextUInt(), expected);
}

}  // namespace
