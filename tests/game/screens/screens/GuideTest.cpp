/*
 * Plays the first-run tutorial in a built game scene and checks that a step holds the game while
 * it shows and lets go when its own action, or a quit, ends it. A test writes the profile first
 * and builds the scene afterwards, because the build already runs the opening frames in which a
 * step can appear. Play is then driven by taps, direct calls or a ball dropped by Flight. The
 * outcome is read from shared state: the static game state and layer type, the time scale, the
 * saved flags and the analytics the fake host received.
 */
#include <gtest/gtest.h>

#include "InterfaceScene.h"
#include "content/balls/BallContent.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/ball/Ball.h"
#include "game/flow/Tutorial.h"
#include "game/screens/UI_Guide.h"

using namespace engine;

namespace {

// The first-run tutorial in the game scene.
class GuideTest : public InterfaceScene {
 protected:
  // Read from the manager at the time of the call, since a rebuild replaces the manager; null on a
  // profile past the tutorial.
  UI_Guide* Guide() const { return manager->ui_Guide.Get(); }
  // Looks up a slash-separated path below the guide, such as "overlay/FingerPoint". Callers use
  // the result unchecked, so the path must name a real object.
  GameObject* Child(const char* path) const {
    Transform* t = Guide()->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  bool OverlayShows() const { return Child("overlay")->ActiveSelf(); }
  // Only the kick and the tap-bounce step are still to come.
  static void OnlyTheUpgradeStepDone() {
    // A flag is true while its step is pending, so clearing these two leaves the tap-bounce flag
    // at its pending default.
    PlayerPrefsManager::SetGuide_Swing(false);
    PlayerPrefsManager::SetGuide_Upgrade(false);
  }
  // A step holds the game: the Guide state, no back key, one layer pushed.
  void ExpectHeld(int layer) {
    // The layer differs by step: None for the kick and the tap bounce, Upgrade for the upgrade
    // step.
    EXPECT_EQ(GameController::gameState, GameState::Guide);
    EXPECT_TRUE(OverlayShows());
    EXPECT_FALSE(manager->isBackListnerEnabled);
    EXPECT_EQ(UIManager::curUIType, layer);
    EXPECT_EQ(manager->layerStack.size(), 1u);
  }
  // No step holds the game any more.
  void ExpectReleased() {
    // The null test comes first because the manager may hold no guide. The game state is left to
    // the caller, as it differs by step: Run after the kick and the tap bounce, Normal after the
    // upgrade.
    EXPECT_FALSE(Guide() && Guide()->IsStepShowing());
    EXPECT_TRUE(manager->isBackListnerEnabled);
    EXPECT_EQ(UIManager::curUIType, UIManager::MAIN_SCREEN_TYPES);
    EXPECT_TRUE(manager->layerStack.empty());
  }
  // The ball falling onto a floor from 30 m, well down the road, as in a kick's first flight.
  Ball* Flight() {
    GameObject* ballObject = nullptr;
    {
      BuildScope scope;
      ballObject = content::BuildBall();
      GameObject* floor = GameObject::Create("Floor");
      // Centred at y = -1 and 2 high, the box has its top at y = 0, so the ball's starting height
      // is also its drop.
      floor->transform().SetLocalPosition({0.0f, -1.0f, 0.0f});
      floor->AddComponent<BoxCollider>()->SetSize({2000.0f, 2.0f, 4000.0f});
    }
    Frames(1);
    Ball* ball = ballObject->GetComponent<Ball>();
    Rigidbody* body = ball->ballRigid.Get();
    body->SetKinematic(false);
    body->SetUseGravity(true);
    body->SetPosition({0.0f, 30.0f, 300.0f});
    body->SetVelocity({0.0f, -2.0f, 25.0f});
    // No kick is played here, so the running state and the permission to bounce on a tap are set
    // by hand.
    GameController::gameState = GameState::Run;
    gc->canClickBounce = true;
    return ball;
  }
};

TEST_F(GuideTest, TheKickStepHoldsTheGameUntilTheKickTap) {
  Build();
  ExpectHeld(UIManager::None);
  EXPECT_EQ(states.back(), "Guide");
  EXPECT_EQ(Guide()->guide_Label->Text(), "tap to kick");
  EXPECT_TRUE(Child("overlay/FingerPoint")->ActiveSelf());
  EXPECT_EQ(Child("overlay/FingerPoint")->transform().LocalPosition(), UI_Guide::FINGER_IN_PLAY);
  EXPECT_FALSE(Child("overlay/Mask_Sprite")->ActiveSelf()) << "the kick tap must reach the game";
  EXPECT_EQ(panel->curIndex, -1) << "every upgrade page closed";
  EXPECT_EQ(Analytics("Turorial_show", "1"), 1);
  Tap("powerTab");
  EXPECT_EQ(panel->curIndex, -1) << "the tabs do not respond";

  // The kick tap: the swing controller sets Run, then its input event ends the step.
  GameController::gameState = GameState::Run;
  Guide()->OnSwingGuideDone();
  EXPECT_FALSE(PlayerPrefsManager::Guide_Swing());
  EXPECT_FALSE(OverlayShows());
  ExpectReleased();
  EXPECT_EQ(GameController::gameState, GameState::Run);
  // A repeated call must not report the step again: the count below stays at 1.
  Guide()->OnSwingGuideDone();
  EXPECT_EQ(Analytics("Turorial_Complete", "1"), 1);
}

TEST_F(GuideTest, TheUpgradeStepLiftsTheButtonAboveTheMaskAndReturnsIt) {
  PlayerPrefsManager::SetGuide_Swing(false);
  PlayerPrefsManager::SetGold(1000);
  int reminders = 0;
  Build();
  // Subscribed after the build, which creates the missions. Adding the bool counts reminders
  // switched on and ignores those switched off.
  missions->onMissionReminder.Add([&reminders](bool on) { reminders += on; });
  ExpectHeld(UIManager::Upgrade);
  EXPECT_TRUE(Child("overlay/Mask_Sprite")->ActiveSelf());
  EXPECT_EQ(panel->curIndex, 0);
  Transform& button = Page(0)->BtnSp->transform();
  const Vec2 before = Page(0)->BtnSp->WorldCenter();
  Frames(20);  // half a second after the step showed
  ASSERT_TRUE(button.Parent());
  // The button hangs from a holder under the overlay, hence two parents up.
  EXPECT_EQ(button.Parent()->Parent(), &Child("overlay")->transform()) << "lifted above the mask";
  // Dividing by the page's scale leaves the button's own pulse, which must survive the change of
  // parent. With a page at 0.8 and a pulse of 1.1 the button has to measure 0.88, and 0.88 / 0.8
  // gives 1.1 again.
  const float scale = Page(0)->BtnSp->transform().LossyScale().x / Page(0)->transform().LossyScale().x;
  EXPECT_NEAR(scale, button.LocalScale().x, 1e-4f) << "its own pulse, at its size on screen";
  EXPECT_NEAR(Page(0)->BtnSp->WorldCenter().x, before.x, 0.5f) << "in its place on screen";
  EXPECT_NEAR(Page(0)->BtnSp->WorldCenter().y, before.y, 0.5f);
  EXPECT_EQ(Guide()->guide_Label->Text(), "tap to upgrade");
  EXPECT_TRUE(Child("overlay/FingerPoint")->ActiveSelf());
  Tap("speedTab");  // under the mask
  EXPECT_EQ(panel->curIndex, 0);

  Tap("upgradeCollider");
  EXPECT_EQ(PlayerPrefsManager::Stength_Level(), 2);
  // 1000 less the 270 that the first level costs.
  EXPECT_EQ(PlayerPrefsManager::Gold(), 730);
  EXPECT_FALSE(PlayerPrefsManager::Guide_Upgrade());
  EXPECT_EQ(GameController::gameState, GameState::Normal);
  EXPECT_EQ(button.Parent(), &Page(0)->transform()) << "back on its page";
  EXPECT_FALSE(OverlayShows());
  ExpectReleased();
  EXPECT_EQ(Analytics("Turorial_show", "3"), 1);
  EXPECT_EQ(Analytics("Turorial_Complete", "3"), 1);
  EXPECT_EQ(host->CallsOf("internalShowAdsBanner").size(), 1u) << "the banner comes once the tutorial is over";
  EXPECT_EQ(reminders, 1) << "the COMPLETE_TUTORIAL mission can be claimed";
  Guide()->ShowUpgradeGuide();  // after its end: nothing
  EXPECT_EQ(GameController::gameState, GameState::Normal);
  EXPECT_EQ(Analytics("Turorial_show", "3"), 1);
}

TEST_F(GuideTest, TakingTheFreeUpgradeEndsTheUpgradeStepToo) {
  PlayerPrefsManager::SetGuide_Swing(false);
  PlayerPrefsManager::SetGold(50);
  PlayerPrefsManager::SetCurFreeUpgradeTime(1);  // the start-up reset opens the offer
  // Set before the build, which hands it to the host. With 50 gold against a price of 270, the
  // free offer is what lets the step show.
  videoReadyAtStart = true;
  Build();
  Frames(20);
  ASSERT_EQ(gc->CurAdsUpgradeIndex(), 0);
  ExpectHeld(UIManager::Upgrade);
  Tap("upgradeCollider");
  EXPECT_EQ(host->CallsOf("internalShowVideoAds").size(), 1u);
  // The video's reward must have ended the step within the two frames a tap takes.
  EXPECT_FALSE(PlayerPrefsManager::Guide_Upgrade());
  ExpectReleased();
}

TEST_F(GuideTest, TheUpgradeStepWaitsForAResetWhereAnUpgradeCanBeHad) {
  PlayerPrefsManager::SetGuide_Swing(false);
  PlayerPrefsManager::SetGold(100);  // less than the first level's 270, and no free offer
  Build();
  EXPECT_EQ(GameController::gameState, GameState::Normal) << "a step it could not end would hold the game for good";
  EXPECT_EQ(Analytics("Turorial_show", "3"), 0);
  PlayerPrefsManager::SetGold(300);
  // 300 now covers the 270, and the reset gives the step its second chance to show.
  gc->GameReset(false);
  Frames(40);
  ExpectHeld(UIManager::Upgrade);
}

TEST_F(GuideTest, TheTapBounceStepFreezesTheFlightUntilTheTap) {
  OnlyTheUpgradeStepDone();
  Build();
  Ball* ball = Flight();
  // Kept because the step must restore the pace it found, which need not be 1.
  const float pace = Time::TimeScale();
  // The limit of 300 frames turns a step that does not come into a failed assertion instead of an
  // endless loop.
  int frames = 0;
  while (!Guide()->IsStepShowing() && frames++ < 300) Frames(1);
  ASSERT_TRUE(Guide()->IsStepShowing()) << "shown as the ball falls towards the floor";
  ExpectHeld(UIManager::None);
  EXPECT_EQ(Guide()->guide_Label->Text(), "tap to bounce");
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_TRUE(Child("overlay/tapCatcher")->ActiveSelf());
  EXPECT_EQ(Analytics("Turorial_show", "2"), 1);
  const Vec3 frozenAt = ball->ballRigid->Position();
  Frames(60);
  EXPECT_EQ(ball->ballRigid->Position(), frozenAt) << "the flight stands still";
  EXPECT_GT(frozenAt.y, 0.5f) << "still in the air";

  // The finger stays down through the checks below, so the step has to end on the press and not on
  // the release.
  Press({240.0f, 600.0f});  // anywhere
  EXPECT_FALSE(PlayerPrefsManager::Guide_Click_Reward());
  EXPECT_EQ(GameController::gameState, GameState::Run);
  EXPECT_FLOAT_EQ(Time::TimeScale(), pace) << "the flight goes on at its pace";
  EXPECT_TRUE(gc->willBounceWhileCollision) << "the tap is the bounce it taught";
  Release();
  ExpectReleased();
  Frames(60);
  EXPECT_EQ(gc->curBounceTimes, 1) << "the ball jumped at its next contact";
  EXPECT_EQ(Analytics("Turorial_Complete", "2"), 1);
}

TEST_F(GuideTest, TheTapBounceStepWaitsForTheKickAndUpgradeSteps) {
  PlayerPrefsManager::SetGuide_Swing(false);  // the upgrade step is still to come
  // Without gold the upgrade step cannot show, so it stays pending through the whole flight and
  // blocks the tap bounce.
  PlayerPrefsManager::SetGold(0);
  Build();
  Flight();
  Frames(300);
  EXPECT_EQ(Analytics("Turorial_show", "2"), 0);
  EXPECT_TRUE(PlayerPrefsManager::Guide_Click_Reward());
}

// The game quitting in the middle of a step leaves it as it was before the step; the step's flag
// stays pending, so the next launch shows it again.
TEST_F(GuideTest, AQuitInTheMiddleOfAStepShowsThatStepAgainNextTime) {
  struct Case {
    const char* step;
    void (*profile)();
    const char* shown;
  };
  const Case cases[] = {
      {"kick", [] {}, "1"},
      {"tap bounce", [] { OnlyTheUpgradeStepDone(); }, "2"},
      {"upgrade",
       [] {
         PlayerPrefsManager::SetGuide_Swing(false);
         PlayerPrefsManager::SetGold(1000);
       },
       "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Clears the flags left by the previous case. The new ones are written before the rebuild,
    // which carries them over through the profile file.
    PlayerPrefs::DeleteAll();
    c.profile();
    Rebuild();
    // The other two steps appear during the build; this one needs a falling ball.
    if (std::string(c.step) == "tap bounce") {
      Flight();
      for (int i = 0; i < 300 && !Guide()->IsStepShowing(); ++i) Frames(1);
    }
    // Long enough for the upgrade step to lift its button, so that the quit has something to put
    // back.
    Frames(20);
    ASSERT_TRUE(Guide()->IsStepShowing());
    // Taken afresh in each round, because a rebuild destroys the previous world's button.
    Transform& button = Page(0)->BtnSp->transform();
    runtime->SendQuit();
    // Normal time even for the tap bounce, which had stopped it at 0.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(manager->isBackListnerEnabled);
    EXPECT_TRUE(manager->layerStack.empty());
    EXPECT_EQ(UIManager::curUIType, UIManager::MAIN_SCREEN_TYPES);
    EXPECT_NE(GameController::gameState, GameState::Guide);
    EXPECT_EQ(button.Parent(), &Page(0)->transform());
    EXPECT_TRUE(UI_Guide::CheckWillShowGuide());

    Rebuild();  // the next launch, on the same profile
    if (std::string(c.step) == "tap bounce") {
      Flight();
      for (int i = 0; i < 300 && !Guide()->IsStepShowing(); ++i) Frames(1);
    }
    Frames(20);
    EXPECT_TRUE(Guide()->IsStepShowing());
    // The build made a new host, so the count covers this launch alone.
    EXPECT_EQ(Analytics("Turorial_show", c.shown), 1);
  }
}

TEST_F(GuideTest, AProfilePastTheTutorialSkipsItCleanly) {
  SkipTutorials();
  Build();
  EXPECT_FALSE(manager->ui_Guide.Get()) << "the overlay is gone for good";
  EXPECT_EQ(engine::Service<Tutorial>(), nullptr);
  // The list also holds states entered during the build, so a step that flashed up briefly would
  // be caught.
  for (const std::string& s : states) EXPECT_NE(s, "Guide");
  EXPECT_EQ(panel->curIndex, 0);
  EXPECT_EQ(UIManager::curUIType, UIManager::MAIN_SCREEN_TYPES);
}

}  // namespace
