#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "FakeHost.h"
#include "FakeServices.h"
#include "RuntimeTest.h"
#include "engine/core/EventStream.h"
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

// The game scene loads in a few frames, but comes in only once the figure has crept to its second
// pause point, so the loading screen carries on from 80..89.
TEST_F(Startup, TheLoadedSceneWaitsForTheFigureToReachItsSecondPausePoint) {
  Platform::IsHaveshowFakeLoadingover = true;
  GameInitiate* start = MakeStart();
  int frames = 0;
  float figureBefore = 0.0f;
  int top = 0;
  for (; frames < 600 && !GameObject::Find("GameWorld"); ++frames) {
    if (GameObject::Find("GameInitiate")) {
      figureBefore = start->progress;
      top = start->RandomTop;
      if (start->async) {
        EXPECT_FALSE(start->async->IsDone());
      }
    }
    Frames(1);
  }
  ASSERT_NE(GameObject::Find("GameWorld"), nullptr);
  EXPECT_EQ(GameObject::Find("GameInitiate"), nullptr);
  EXPECT_GE(figureBefore, static_cast<float>(top));
  EXPECT_GE(UI_Loading::curprogress, static_cast<float>(top));
  EXPECT_LT(UI_Loading::curprogress, static_cast<float>(top) + 1.0f) << "the figure stops at the pause point";
  // At 60 a second to the first pause point, then 20 a second to the second: at least a second
  // and a half of title.
  EXPECT_GE(frames, 50 + 3 * 21);
}

// A splash that never goes: the bar stays at 0 and the loaded scene waits only so long, then the
// loading screen starts from 0.
TEST_F(Startup, ASplashThatStaysHoldsTheSceneOnlySoLong) {
  Platform::IsHaveshowFakeLoadingover = false;
  engine::ui::UIProgressBar* bar = nullptr;
  MakeStart(&bar);
  int frames = 0;
  for (; frames < 1200 && !GameObject::Find("GameWorld"); ++frames) Frames(1);
  ASSERT_NE(GameObject::Find("GameWorld"), nullptr);
  EXPECT_FLOAT_EQ(UI_Loading::curprogress, 0.0f);
  const int hold = static_cast<int>(GameInitiate::MAX_HOLD_TIME * 60.0f);
  EXPECT_GE(frames, hold);
  EXPECT_LE(frames, hold + 60 + 10) << "the load starts within a second, then waits MAX_HOLD_TIME";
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

// Shown and hidden reach the event stream once each, however often they are asked for; the hide
// starts the music once, and shows the banner only once the upgrade tutorial is over.
TEST_F(Startup, LoadingScreenAnnouncesItselfAndStartsMusicAndBannerOnce) {
  for (const bool tutorialPending : {true, false}) {
    SCOPED_TRACE(tutorialPending ? "upgrade tutorial pending" : "tutorial over");
    Platform::ResetState();
    auto host = std::make_unique<FakeHost>();
    FakeHost* fake = host.get();
    Platform::SetHost(std::move(host));
    PlayerPrefsManager::SetGuide_Upgrade(tutorialPending);
    fake->calls.clear();  // the end of the tutorial shows the banner itself
    auto* sound = fakes::Make<fakes::FakeGameSound>("SoundManager");
    std::vector<bool> shown;
    const int listener = EventStream::OnEvent().Add([&](const nlohmann::json& e) {
      if (e["kind"] == "screen" && e["name"] == "UI_Loading") shown.push_back(e["shown"].get<bool>());
    });
    auto* loading = GameObject::Create("UI_Loading")->AddComponent<UI_Loading>();
    UI_Loading::curprogress = 85.0f;
    loading->enable();
    loading->enable();  // the scene and the screen manager both show it
    Frames(20);
    loading->disable();  // already hidden by itself
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(sound->Count("InitBgm"), 1);
    EXPECT_EQ(fake->CallsOf("internalShowAdsBanner").size(), tutorialPending ? 0u : 1u);
    EventStream::OnEvent().Remove(listener);
    DestroyImmediate(&loading->gameObject());
    DestroyImmediate(&sound->gameObject());
  }
  Platform::ResetState();
}
