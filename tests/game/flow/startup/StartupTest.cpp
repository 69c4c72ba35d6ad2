#include <gtest/gtest.h>

#include <set>

#include "RuntimeTest.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UIProgressBar.h"
#include "game/flow/GameInitiate.h"
#include "game/flow/UI_Loading.h"
#include "game/host/Platform.h"
#include "game/progression/PlayerPrefsManager.h"

using namespace engine;

// Each test's runtime starts with an empty profile, the figure at 0 and the splash not yet gone.
class Startup : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    SceneManager::Register("TestGame", 1, [](Scene& scene) { GameObject::Create("GameWorld", scene); });
  }
  GameInitiate* MakeStart(engine::ui::UIProgressBar** barOut = nullptr) {
    auto* object = GameObject::Create("GameInitiate");
    auto* barObject = GameObject::Create("bar");
    auto* bar = barObject->AddComponent<engine::ui::UIProgressBar>();
    if (barOut) *barOut = bar;
    auto* start = object->AddComponent<GameInitiate>();
    start->slider.Reset(bar);
    return start;
  }
};

TEST_F(Startup, PausePointsStayBelowSixtyAndNinety) {
  std::set<int> mids, tops;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    Random::InitState(seed);
    auto* start = MakeStart();
    Frames(1);
    mids.insert(start->RandomMid);
    tops.insert(start->RandomTop);
    DestroyImmediate(&start->gameObject());
  }
  EXPECT_EQ(*mids.begin(), 50);
  EXPECT_EQ(*mids.rbegin(), 59);
  EXPECT_EQ(*tops.begin(), 80);
  EXPECT_EQ(*tops.rbegin(), 89);
}

TEST_F(Startup, BarWaitsForTheSplashWhileTheFigureClimbs) {
  Platform::IsHaveshowFakeLoadingover = false;
  engine::ui::UIProgressBar* bar = nullptr;
  auto* start = MakeStart(&bar);
  Frames(30);
  EXPECT_GT(start->progress, 20.0f);
  EXPECT_FLOAT_EQ(bar->Value(), 0.0f);
  EXPECT_FLOAT_EQ(UI_Loading::curprogress, 0.0f);
  Platform::IsHaveshowFakeLoadingover = true;
  Frames(1);
  // The bar shows the figure as Update saw it, before this frame's routine step.
  EXPECT_GT(UI_Loading::curprogress, 20.0f);
  EXPECT_NEAR(bar->Value(), UI_Loading::curprogress / 100.0f, 1e-5f);
}

TEST_F(Startup, FigureClimbsThenTheGameSceneReplacesTheStartScene) {
  Platform::IsHaveshowFakeLoadingover = true;
  MakeStart();
  for (int i = 0; i < 300 && !GameObject::Find("GameWorld"); ++i) Frames(1);
  EXPECT_NE(GameObject::Find("GameWorld"), nullptr);
  EXPECT_EQ(GameObject::Find("GameInitiate"), nullptr);
  EXPECT_GE(UI_Loading::curprogress, 50.0f);
  EXPECT_LT(UI_Loading::curprogress, 90.0f);
}

TEST_F(Startup, LoadingScreenRunsTheFigureToOneHundred) {
  struct Case {
    float carried;
    int frames;  // frames of 1/60 s to reach 100
  } cases[] = {{85.0f, 15}, {0.0f, 100}};
  for (const Case& c : cases) {
    PlayerPrefsManager::SetGuide_Upgrade(true);
    auto* object = GameObject::Create("UI_Loading");
    auto* loading = object->AddComponent<UI_Loading>();
    UI_Loading::curprogress = c.carried;
    loading->enable();
    Frames(c.frames - 1);
    EXPECT_TRUE(loading->IsShowing) << c.carried;
    Frames(2);
    EXPECT_FALSE(loading->IsShowing) << c.carried;
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_FLOAT_EQ(UI_Loading::curprogress, 100.0f);
    DestroyImmediate(object);
  }
}
