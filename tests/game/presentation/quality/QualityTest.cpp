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
#include "game/presentation/CameraController.h"
#include "game/presentation/QualityManager.h"
#include "game/screens/UIFlowLightCtl.h"
#include "tests/game/ball/support/BallScene.h"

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
    engine::LaunchOptions::Current().quality = GetParam();
    scene = std::make_unique<balltest::KickScene>();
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
