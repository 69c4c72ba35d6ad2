// The one quality service: the quality manager's level from the launch option, its provision and
// withdrawal, the defaults without it, and every reader (ball, kicker, course, camera, flowing
// light) following it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "RuntimeTest.h"
#include "content/camera/CameraRig.h"
#include "content/characters/Kicker.h"
#include "content/course/Course.h"
#include "engine/core/Log.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponent.h"
#include "engine/scene/GameObject.h"
#include "game/character/PlayerAnimator.h"
#include "game/course/RoadManager.h"
#include "game/host/Platform.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/QualityManager.h"
#include "game/screens/UIFlowLightCtl.h"
#include "tests/game/ball/support/BallScene.h"
#include "tests/game/host/FakeHost.h"

namespace {

using engine::GameObject;

TEST(QualityNames, OptionNamesAndLevelNames) {
  struct Case {
    const char* option;
    std::optional<Quality> level;
  } cases[] = {{"worst", Quality::Worst}, {"low", Quality::Low},  {"medium", Quality::Medium},
               {"high", Quality::High},   {"High", std::nullopt}, {"", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(QualityManager::FromName(c.option), c.level) << c.option;
  EXPECT_STREQ(QualityManager::NameOf(Quality::Worst), "Worst");
  EXPECT_STREQ(QualityManager::NameOf(Quality::Medium), "Medium");
}

// The detection from device facts: the memory class, one step down for a weaker graphics
// class, Worst for a known weak model.
TEST(QualityDetection, FromMemoryGraphicsMemoryAndModel) {
  struct Case {
    int64_t memory, graphics;
    const char* model;
    Quality level;
  } cases[] = {
      {299, 512, "", Quality::Worst},
      {300, 512, "", Quality::Low},
      {499, 512, "", Quality::Low},
      {500, 512, "", Quality::Medium},
      {899, 512, "", Quality::Medium},
      {900, 512, "", Quality::High},
      {900, 256, "", Quality::Medium},   // memory High, graphics Medium: one step down
      {2048, 100, "", Quality::Medium},  // one step down, not down to the graphics class
      {2048, 300, "", Quality::High},
      {2048, 299, "", Quality::Medium},
      {2048, 130, "", Quality::Medium},
      {2048, 129, "", Quality::Medium},
      {400, 1024, "", Quality::Low},
      {400, 129, "", Quality::Low},    // graphics Low is not lower
      {400, 127, "", Quality::Worst},  // graphics Worst: one step down from Low
      {600, 129, "", Quality::Low},
      {250, 50, "", Quality::Worst},  // never below Worst
      {2048, -1, "", Quality::High},  // the driver does not tell: nothing lowers
      {4096, 4096, "SM-T210", Quality::Worst},
      {4096, 4096, "sm-t210", Quality::High},
      {4096, 4096, "Desktop", Quality::High},
  };
  for (const Case& c : cases) {
    const Platform::DeviceFacts facts{c.memory, c.graphics, c.model};
    EXPECT_EQ(QualityManager::Detect(facts), c.level) << c.memory << " MB, " << c.graphics << " MB, " << c.model;
  }
  for (std::string_view model : QualityManager::WEAK_MODELS)
    EXPECT_EQ(QualityManager::Detect({8192, 8192, std::string(model)}), Quality::Worst) << model;
  EXPECT_FALSE(QualityManager::IsWeakModel("")) << "no host: no model, no match";
}

class QualityOption : public RuntimeTest {
 protected:
  void TearDown() override {
    RuntimeTest::TearDown();
    engine::LaunchOptions::Current().quality.reset();
  }
};

TEST_F(QualityOption, TheLaunchOptionChoosesTheLevelAndWhetherEffectsShow) {
  auto* quality = GameObject::Create("QualityManager")->AddComponent<QualityManager>();
  struct Case {
    std::optional<std::string> option;
    Quality level;
    bool effects;
  } cases[] = {{std::nullopt, Quality::High, true},
               {"worst", Quality::Worst, false},
               {"low", Quality::Low, false},
               {"medium", Quality::Medium, true},
               {"high", Quality::High, true}};
  for (const Case& c : cases) {
    engine::LaunchOptions::Current().quality = c.option;
    const std::string name = c.option.value_or("none");
    EXPECT_EQ(quality->CurrentQuality(), c.level) << name;
    EXPECT_EQ(quality->WillShowFx(), c.effects) << name;
    EXPECT_EQ(DeviceQuality::Level(), c.level) << name;
    EXPECT_EQ(DeviceQuality::EffectsOn(), c.effects) << name;
  }
}

TEST_F(QualityOption, DetectedOnceFromTheHostsFactsAndLogged) {
  auto host = std::make_unique<FakeHost>();
  FakeHost* fake = host.get();
  fake->answers["getModel"] = std::string("Galaxy Nexus");
  fake->answers["getPhoneMemory"] = int64_t{2048};
  fake->answers["getGraphicsMemory"] = int64_t{512};
  Platform::SetHost(std::move(host));
  engine::LogCapture log;
  auto* quality = GameObject::Create("QualityManager")->AddComponent<QualityManager>();
  EXPECT_TRUE(quality->hasInit);
  EXPECT_EQ(quality->CurrentQuality(), Quality::Worst) << "a weak model";
  EXPECT_FALSE(quality->WillShowFx());
  EXPECT_TRUE(log.Contains("Quality :Worst"));
  EXPECT_TRUE(log.Contains("Mem: 2048"));
  EXPECT_TRUE(log.Contains("Graphic Mem :512"));
  // Fixed for the run: the facts are not asked again.
  fake->answers["getModel"] = std::string("Desktop");
  const size_t asked = fake->CallsOf("getModel").size();
  EXPECT_EQ(quality->CurrentQuality(), Quality::Worst);
  EXPECT_EQ(fake->CallsOf("getModel").size(), asked);
  // The launch option overrides the detected level, and says so.
  engine::LaunchOptions::Current().quality = "high";
  EXPECT_EQ(quality->CurrentQuality(), Quality::High);
  EXPECT_TRUE(quality->WillShowFx());
  Platform::SetHost(nullptr);
}

TEST_F(QualityOption, WithoutAHostTheMachinesOwnMemoryAndNoModel) {
  Platform::SetHost(nullptr);
  const Platform::DeviceFacts facts = Platform::GetDeviceFacts();
  EXPECT_GT(facts.systemMemoryMb, 0);
  EXPECT_EQ(facts.graphicsMemoryMb, -1);
  EXPECT_EQ(facts.model, "");
  auto* quality = GameObject::Create("QualityManager")->AddComponent<QualityManager>();
  EXPECT_EQ(quality->CurrentQuality(), QualityManager::Detect(facts));
}

TEST_F(QualityOption, ProvidedWhenItWakesWithdrawnWhenDestroyedAndFullQualityWithoutIt) {
  engine::LaunchOptions::Current().quality = "low";
  // No provider: every reader takes full quality, whatever the option says.
  EXPECT_EQ(engine::Service<DeviceQuality>(), nullptr);
  EXPECT_EQ(DeviceQuality::Level(), Quality::High);
  EXPECT_TRUE(DeviceQuality::EffectsOn());

  engine::LogCapture log;
  auto* quality = GameObject::Create("QualityManager")->AddComponent<QualityManager>();
  EXPECT_EQ(engine::Service<DeviceQuality>(), static_cast<DeviceQuality*>(quality));
  EXPECT_TRUE(log.Contains("Quality :Low"));
  EXPECT_FALSE(DeviceQuality::EffectsOn());

  engine::Destroy(quality);
  Frames(1);
  EXPECT_EQ(engine::Service<DeviceQuality>(), nullptr);
  EXPECT_TRUE(DeviceQuality::EffectsOn());
}

// Every reader of "effects on?" follows the one service: the ball, the kicker, the course, the
// camera and the interface's flowing light, all built in a scene whose quality manager reads the
// launch option.
class EveryReader : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const char* level = GetParam();
    scene = std::make_unique<balltest::KickScene>(7, [level] { engine::LaunchOptions::Current().quality = level; });
  }
  void TearDown() override {
    scene.reset();
    engine::LaunchOptions::Current().quality.reset();
  }
  bool Effects() const { return std::string(GetParam()) != "low"; }
  std::unique_ptr<balltest::KickScene> scene;
};

TEST_P(EveryReader, ShowsEffectsExactlyWhenTheServiceSays) {
  const bool effects = Effects();
  ASSERT_EQ(DeviceQuality::EffectsOn(), effects);

  // The ball: its effects holder, its outline and its judgement trail.
  Ball* ball = scene->ball;
  EXPECT_EQ(ball->fxParentObj->ActiveSelf(), effects);
  auto* model = ball->Balls[0]->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(model->GetSharedMaterials().size(), effects ? 2u : 1u) << "the outline pass";
  ball->FxSet(EularEvaluation::Perfect);
  EXPECT_EQ(ball->willShowPerfectTrail, effects);
  EXPECT_EQ(ball->CurEvaluation(), EularEvaluation::Perfect) << "the judgement is kept at every quality";

  // The kicker: the strike's effect.
  GameObject* world = GameObject::Create("World", scene->runtime->Scenes().ActiveScene());
  auto* kicker = content::BuildKicker(world)->GetComponent<PlayerAnimator>();
  scene->runtime->RunFrames(1);
  kicker->SwingMethod(EularEvaluation::Normal);
  kicker->OnSwingMethodCalled();
  EXPECT_EQ(kicker->hitFx->gameObject().ActiveSelf(), effects);

  // The course: the loop's length and the pieces' detail objects.
  auto* road = content::BuildCourse(world)->GetComponent<RoadManager>();
  scene->runtime->RunFrames(1);
  EXPECT_EQ(road->ROAD_TYPE, effects ? RoadManager::FULL_ROAD_COUNT : RoadManager::LOW_ROAD_COUNT);
  EXPECT_EQ(road->roadsPointsTrans[0].Get() != nullptr, effects);

  // The camera: how far near scenery is drawn.
  auto* camera = content::BuildCameraRig(scene->runtime->Scenes().ActiveScene())->GetComponent<CameraController>();
  EXPECT_FLOAT_EQ(camera->mainCam->layerCullDistances[14], effects ? 400.0f : 200.0f);

  // The interface's flowing light.
  GameObject* sheen = GameObject::Create("sheen");
  sheen->AddComponent<UISpriteFlowLight>();
  auto* light = sheen->AddComponent<UIFlowLightCtl>();
  EXPECT_EQ(light->mIsPlaying, effects);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryReader, ::testing::Values("low", "medium", "high"));

}  // namespace
