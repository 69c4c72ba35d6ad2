/*
 * Runs the result dialog and the screens around it as real scene objects, frame by frame at 60
 * frames a second. Interface builds the whole game scene before each test: a landing goes from the
 * controller's ShowFlag through the record line to the dialog, and a collect press goes through
 * the payout and the layer stack to the world reset. OtherScenes starts without a scene, so its
 * tests assemble one by hand to vary the build order or take screens away. UIManager,
 * GameController and UI_Loading keep static state that outlives a scene, so tests set or reset it
 * themselves.
 */
#include <gtest/gtest.h>

#include "RuntimeTest.h"
#include "content/ContentRegistry.h"
#include "content/interface/GameInterface.h"
#include "content/scenes/SceneParts.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"
#include "game/flow/DistanceBars.h"
#include "game/flow/GameController.h"
#include "game/flow/Hud.h"
#include "game/flow/MenuBar.h"
#include "game/flow/ResultDialog.h"
#include "game/flow/ScreenManager.h"
#include "game/flow/UI_Loading.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Accounts.h"
#include "game/screens/UI_DistanceSlider.h"
#include "game/screens/UI_Effect.h"
#include "game/screens/UI_Menu.h"
#include "game/screens/UI_Misc.h"
#include "game/shared/UIController.h"
#include "tests/game/screens/GameScreens.h"

using namespace engine;

namespace {

// The game scene's controller and its interface, on a fresh in-memory profile.
class Interface : public RuntimeTest {
 protected:
  // Borrowed pointers, filled in by SetUp from the scene it builds; they are null before that.
  GameController* gc = nullptr;
  UIManager* manager = nullptr;
  UI_Accounts* accounts = nullptr;
  int resets = 0;

  // The order matters: content is registered and the tutorials are skipped before anything is
  // built, and two frames then run so that each test starts from a scene that has already updated.
  void SetUp() override {
    RuntimeTest::SetUp();  // a fresh world: empty profile, the screens' and the game's defaults
    content::RegisterAll();
    // Past the first-run tutorial: its overlay would hold the screens this test looks at.
    screens_test::SkipTutorials();
    const screens_test::GameScreens made = screens_test::BuildGameScreens();
    gc = made.controller;
    manager = made.manager;
    accounts = manager->ui_Accounts.Get();
    Frames(2);
  }
  GameObject* Named(const char* name) { return GameObject::Find(name); }
  // Calls the button's listener directly, so a press needs no pointer position and does not go
  // through the input feed.
  void Click(const char* name) {
    GameObject* button = Named(name);
    // A fatal assertion returns from this helper only. When the button is missing, the calling
    // test carries on without the press.
    ASSERT_TRUE(button) << name;
    ui::UIEventListener::Get(*button)->OnClick();
  }
  // The kick landed; the record line runs out and the dialog opens.
  void Land(float z) {
    // Run is set first, so that a later return to Normal can only come from the reset and not from
    // the starting state.
    GameController::gameState = GameState::Run;
    gc->ShowFlag({0.0f, 0.0f, z});
    // Turns seconds into frames and adds half a second of margin: a line of 2.5 s would give 150 +
    // 30 = 180 frames.
    Frames(static_cast<int>(UI_Misc::RECORD_LINE_TIME * 60) + 30);
  }
};

// The controller reaches the screens through service interfaces, so each lookup must give the very
// object the manager holds. The casts bring both sides to the same interface type before the
// pointers are compared.
TEST_F(Interface, TheScreensProvideWhatTheControllerCalls) {
  EXPECT_EQ(engine::Service<Hud>(), static_cast<Hud*>(manager->ui_misc.Get()));
  EXPECT_EQ(engine::Service<DistanceBars>(), static_cast<DistanceBars*>(manager->ui_distanceSlider.Get()));
  EXPECT_EQ(engine::Service<ResultDialog>(), static_cast<ResultDialog*>(accounts));
  EXPECT_EQ(engine::Service<MenuBar>(), static_cast<MenuBar*>(manager->ui_Menu.Get()));
  EXPECT_EQ(engine::Service<ScreenManager>(), static_cast<ScreenManager*>(manager));
  EXPECT_FALSE(accounts->IsVisible());
  // The set of open screens at rest. Later tests expect this same value once the dialog has
  // closed, which shows that unwinding restored it exactly.
  EXPECT_EQ(UIManager::curUIType, 3595);
}

TEST_F(Interface, LargeAmountsShowInThousands) {
  // 2500000 / 1000 = 2500, shown with a "k" in both the figure and the button text. The flag picks
  // the caption: false for a kick, true for offline earnings.
  accounts->SetGoldAndType(false, 2500000);
  EXPECT_EQ(accounts->gold_Label->Text(), "2500k");
  EXPECT_EQ(accounts->collectLabel->Text(), "Collect ~$ 2500k");
  EXPECT_EQ(accounts->typeLabel->Text(), "this kick");
  accounts->SetGoldAndType(true, 12);
  EXPECT_EQ(accounts->typeLabel->Text(), "while offline");
}

TEST_F(Interface, TheRecordLineOpensTheDialogOnceAndTheBackKeyIsIgnored) {
  Land(180.0f);
  ASSERT_TRUE(accounts->IsVisible());
  EXPECT_EQ(UIManager::curUIType, UIManager::Account);
  EXPECT_EQ(accounts->gold_Label->Text(), std::to_string(gc->GetFinalReward()));
  // Counted with the dialog already open, so any handler added by opening is included and only the
  // key press itself can change the number.
  const size_t handlers = manager->BackStack.size();
  runtime->GetInput().Feed({InputEvent::Kind::Back, {}});
  Frames(2);
  EXPECT_TRUE(accounts->IsVisible());
  EXPECT_EQ(manager->BackStack.size(), handlers);
  // A second opening would leave another layer on the stack.
  EXPECT_EQ(manager->layerStack.size(), 1u);  // opened once
}

TEST_F(Interface, CollectPressedTwicePaysOnceThenTheDialogUnwindsAndTheWorldResets) {
  Land(180.0f);
  ASSERT_TRUE(accounts->IsVisible());
  // Read after the landing, so the difference below holds the collect payout and nothing earned
  // earlier.
  const int64_t before = PlayerPrefsManager::Gold();
  const int reward = gc->GetFinalReward();
  Click("collectButton");
  Click("collectButton");  // gated: the payout pushed None
  EXPECT_EQ(PlayerPrefsManager::Gold(), before + reward);
  EXPECT_EQ(UIManager::curUIType, UIManager::None);
  // 90 frames are 1.5 s: 60 until the close begins and 30 for the fade.
  Frames(60 + 30);  // one second to the close, then the dialog fades out
  EXPECT_FALSE(accounts->IsVisible());
  EXPECT_TRUE(manager->layerStack.empty());
  EXPECT_EQ(UIManager::curUIType, 3595);
  Frames(90);  // the fade to dark and back
  EXPECT_EQ(GameController::gameState, GameState::Normal);
  // Passes when the board cannot be found and also when it is found but inactive; the && keeps a
  // null result from being dereferenced.
  EXPECT_FALSE(Named("board") && Named("board")->ActiveSelf());
  EXPECT_TRUE(manager->isBackListnerEnabled);
  // Compared again after the close and the reset, so a second payout arriving late would show up
  // too.
  EXPECT_EQ(PlayerPrefsManager::Gold(), before + reward);
}

TEST_F(Interface, TheUnwindingLoopStopsAtAnEmptyStack) {
  // A set that contains the dialog's bit with nothing below it: the loop must not run away.
  UIManager::curUIType = UIManager::Account | UIManager::Ball;
  accounts->isOffline = true;
  accounts->PopupShow(nullptr);
  Frames(30);
  // Emptied by hand while the dialog is open, so hiding starts with no layer left to take off. It
  // must still end with the dialog gone, the set at None and the stack empty.
  manager->layerStack.clear();
  UIManager::curUIType = UIManager::None;
  accounts->PopupHide(accounts->collectButton.Get());
  Frames(30);
  EXPECT_FALSE(accounts->IsVisible());
  EXPECT_EQ(UIManager::curUIType, UIManager::None);
  EXPECT_TRUE(manager->layerStack.empty());
}

TEST_F(Interface, AnOfflineDialogClosesWithoutResettingTheWorld) {
  // The dialog is filled and opened directly here, with no landing before it, so it belongs to no
  // run that would need a reset.
  accounts->SetGoldAndType(true, 40);
  accounts->PopupShow(nullptr);
  Frames(30);
  GameController::gameState = GameState::Run;  // a reset would put it back to Normal
  accounts->PopupHide(accounts->collectButton.Get());
  Frames(120);
  EXPECT_FALSE(accounts->IsVisible());
  EXPECT_EQ(GameController::gameState, GameState::Run);
  EXPECT_EQ(UIManager::curUIType, 3595);
}

// Sprite and collider have to change together: a grey look with a live collider would still take
// presses. Switching off and then on shows that the change can be undone.
TEST_F(Interface, TheDoubleButtonFollowsVideoAvailability) {
  accounts->SetDoubleRewardButtonEnabled(false);
  EXPECT_EQ(accounts->doubleBackSprite->SpriteName(), "button_o_01");
  EXPECT_FALSE(accounts->doubleCollectCollider->Enabled());
  accounts->SetDoubleRewardButtonEnabled(true);
  EXPECT_EQ(accounts->doubleBackSprite->SpriteName(), "button_g01");
  EXPECT_TRUE(accounts->doubleCollectCollider->Enabled());
}

TEST_F(Interface, TheSlidersResetAgainstTheNextUnlock) {
  UI_DistanceSlider* slider = manager->ui_distanceSlider.Get();
  ASSERT_TRUE(slider);
  // The controller computes the distance to the next unlock, and the slider must already have
  // taken it as its maximum.
  EXPECT_EQ(slider->sliderMaxValue, gc->UpdateUnlockDistance());
  EXPECT_FALSE(slider->recordThumbParent->gameObject().ActiveSelf());  // no record yet
  // The record is stored at half the maximum, and ResetUI has to run before the slider shows it.
  // With a maximum of 300, the record would sit at 150.
  PlayerPrefsManager::SetMaxDistance(slider->sliderMaxValue / 2);
  slider->ResetUI();
  EXPECT_TRUE(slider->recordThumbParent->gameObject().ActiveSelf());
  // Close to the end of the bar the distance label gives way: with a maximum of 300, it is hidden
  // at 297 and back at 150.
  slider->UpdateDistanceSlider(slider->sliderMaxValue * 0.99f);
  EXPECT_FALSE(slider->DistanceLabel->ActiveSelf());
  slider->UpdateDistanceSlider(slider->sliderMaxValue * 0.5f);
  EXPECT_TRUE(slider->DistanceLabel->ActiveSelf());
  // The kick is now level with the record, both at half the maximum, and the record's thumb is
  // drawn half transparent.
  EXPECT_FLOAT_EQ(slider->recordThumbParent->Alpha(), 0.5f);
}

TEST_F(Interface, GoldPickUpsTakeTheSlotsInTurn) {
  UI_Misc* misc = manager->ui_misc.Get();
  // The amounts 10, 11, 12 and 13 go to slots 0, 1, 2 and 0 again, so the 10 is overwritten by the
  // 13.
  for (int i = 0; i < 4; ++i) misc->ShowEatGold(10 + i, Vec3(0.0f));
  // The fourth pick-up reused slot 0.
  EXPECT_EQ(misc->clickGoldLabels[0]->Text(), "13");
  EXPECT_EQ(misc->clickGoldLabels[1]->Text(), "11");
  EXPECT_EQ(misc->clickGoldLabels[2]->Text(), "12");
  // The front of GoldIndex names the slot for the next pick-up; after 0, 1, 2, 0 that is slot 1.
  EXPECT_EQ(misc->GoldIndex.front(), 1);
}

TEST_F(Interface, ANormalJudgementLeavesTheSpriteAlone) {
  UI_Misc* misc = manager->ui_misc.Get();
  // Judged first, while the sprite is still hidden, so any activation by Normal would be visible.
  misc->ShowEvaluate(EularEvaluation::Normal);
  EXPECT_FALSE(misc->evaluateSprite->gameObject().ActiveSelf());
  misc->ShowEvaluate(EularEvaluation::Perfect);
  EXPECT_TRUE(misc->evaluateSprite->gameObject().ActiveSelf());
  EXPECT_EQ(misc->evaluateSprite->SpriteName(), "perfect");
  Frames(60);  // entry animation, then under two seconds
  EXPECT_TRUE(misc->evaluateSprite->gameObject().ActiveSelf());
  // 60 + 120 = 180 frames, three seconds after the judgement, is past the end of its display.
  Frames(120);
  EXPECT_FALSE(misc->evaluateSprite->gameObject().ActiveSelf());
}

TEST_F(Interface, TheFlagDropsOntoTheLandingPointAndTheDistanceSlidesInBesideIt) {
  // No main camera here: the landing point maps to the centre of the plane.
  UI_Misc* misc = manager->ui_misc.Get();
  GameController::gameState = GameState::Run;
  gc->ShowFlag({0.0f, 0.0f, 258.9f});  // a first kick is always a record
  // The fraction is dropped, not rounded: 258.9 gives 258.
  EXPECT_EQ(misc->distance, 258);
  EXPECT_EQ(misc->bestLabel->Text(), "258m");
  EXPECT_TRUE(misc->FlagBestObj->ActiveSelf());
  EXPECT_FALSE(misc->FlagNormalObj->ActiveSelf());
  // The flag falls 250 units straight down: x stays at -30 and only y runs to 0.
  EXPECT_EQ(misc->FlagAnima->from, Vec3(-30.0f, 250.0f, 0.0f));
  EXPECT_EQ(misc->FlagAnima->to, Vec3(-30.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(misc->recordLineTween->duration, 2.5f);
  Frames(60);  // the flag has landed: the large figure slides in from the right edge
  ASSERT_TRUE(misc->distanceLabel->gameObject().ActiveSelf());
  EXPECT_EQ(misc->distanceLabel->Text(), "258M");
  // Positions count from the centre of the plane, so half the width is its right edge.
  EXPECT_EQ(misc->distanceTween->from, Vec3(UIManager::width / 2.0f, 30.0f, 0.0f));
  EXPECT_FLOAT_EQ(misc->distanceTween->to.y, 36.0f);
  EXPECT_LE(misc->distanceTween->to.x, 60.0f);
  // 100 is below the 258 just recorded, so the plain flag replaces the record one.
  gc->ShowFlag({0.0f, 0.0f, 100.0f});  // short of the record
  EXPECT_FALSE(misc->FlagBestObj->ActiveSelf());
  EXPECT_TRUE(misc->FlagNormalObj->ActiveSelf());
  misc->HideLine();
  EXPECT_FALSE(misc->FlagAnima->gameObject().ActiveSelf());
  EXPECT_FALSE(misc->recordLineTween->gameObject().ActiveSelf());
  EXPECT_FALSE(misc->distanceLabel->gameObject().ActiveSelf());
}

TEST_F(Interface, RewardIconsFlyBetweenTransformsAndCallBackTheLastRequest) {
  UI_Effect* effect = manager->ui_effect.Get();
  ASSERT_TRUE(effect);
  // Both ends are children of the effect's own object, so their local positions can be compared
  // directly with the tween's. The flight keeps x and runs 5 units higher.
  GameObject* from = GameObject::Create("from", &effect->gameObject());
  from->transform().SetLocalPosition({-100.0f, 0.0f, 0.0f});
  GameObject* to = GameObject::Create("to", &effect->gameObject());
  to->transform().SetLocalPosition({100.0f, 0.0f, 0.0f});
  int first = 0, last = 0;
  effect->ShowGetReward(&from->transform(), &to->transform(), [&] { ++first; });
  effect->ShowGetReward(&from->transform(), &to->transform(), [&] { ++last; });
  ui::TweenPosition* flight = effect->TweenPos[0].Get();
  EXPECT_EQ(flight->from, Vec3(-100.0f, 5.0f, 0.0f));
  EXPECT_EQ(flight->to, Vec3(100.0f, 5.0f, 0.0f));
  EXPECT_FLOAT_EQ(flight->duration, 0.4f);  // 200 units of 400, of 0.8 s
  // Beyond 400 units the time stops growing: 1000 units still take 0.8 s.
  EXPECT_FLOAT_EQ(UI_Effect::FlightTime(1000.0f), 0.8f);
  // 40 frames are about 0.67 s, well past the 0.4 s flight.
  Frames(40);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 2);  // both icons arrive and call the last request
  // The two requests used slots 0 and 1, so slot 2 is next.
  EXPECT_EQ(effect->EffectIndex.front(), 2);
}

// Scenes built in other orders than the game's.
class OtherScenes : public RuntimeTest {};

TEST_F(OtherScenes, AControllerMadeAfterTheScreensReachesThemOnItsFirstFrame) {
  content::RegisterAll();
  PlayerPrefs::Close();
  PlayerPrefs::DeleteAll();
  UIManager::ResetStatics();
  UIManager* manager = content::BuildGameInterface(content::BuildInterfaceRoot())->GetComponent<UIManager>();
  UI_DistanceSlider* slider = manager->ui_distanceSlider.Get();
  // Shown on purpose, before any controller exists, so that the reset on the first frame has
  // something to hide.
  slider->SliderShow();
  auto* object = GameObject::Create("GameController");
  object->AddComponent<MissionManager>();
  object->AddComponent<GameController>();
  Frames(1);
  EXPECT_FALSE(slider->IsShown()) << "the first frame's reset hid the distance bars";
  UIManager::ResetStatics();
}

TEST_F(OtherScenes, AScreenDestroyedWithdrawsAndTheControllerGoesOnWithout) {
  content::RegisterAll();
  PlayerPrefs::Close();
  PlayerPrefs::DeleteAll();
  UIManager::ResetStatics();
  UIManager* manager = content::BuildGameInterface(content::BuildInterfaceRoot())->GetComponent<UIManager>();
  auto* object = GameObject::Create("GameController");
  object->AddComponent<MissionManager>();
  GameController* gc = object->AddComponent<GameController>();
  Frames(1);
  // Makes sure the service was there to begin with; otherwise the null results below would prove
  // nothing.
  ASSERT_TRUE(engine::Service<Hud>());
  engine::Destroy(manager->ui_misc.Get());
  engine::Destroy(manager->ui_Accounts.Get());
  Frames(1);
  EXPECT_EQ(engine::Service<Hud>(), nullptr);
  EXPECT_EQ(engine::Service<ResultDialog>(), nullptr);
  // No fade to wait for: the reset runs at once; no dialog to open: the result is dropped.
  GameController::gameState = GameState::Run;
  // No frame runs between this call and the check, so the state must change within the call
  // itself.
  gc->ResetIfIsThisRun();
  EXPECT_EQ(GameController::gameState, GameState::Normal);
  gc->ShowResultPanel();
  EXPECT_EQ(engine::Service<ResultDialog>(), nullptr);
  UIManager::ResetStatics();
}

// The game scene's loading screen under the same root: shown by the manager, the back key and
// the main screen's decoration wait for it.

TEST_F(OtherScenes, TheLoadingScreenHoldsTheBackKeyAndTheTapHint) {
  content::RegisterAll();
  PlayerPrefs::Close();
  PlayerPrefs::DeleteAll();
  UIManager::ResetStatics();
  // The progress is static, so a value left by an earlier scene would shorten or skip the loading.
  UI_Loading::curprogress = 0.0f;
  UI_Loading* loading = nullptr;
  UIManager* manager = nullptr;
  {
    // The loading screen and the interface are made in one build scope under one root, and the
    // manager must end up holding this very loading screen.
    BuildScope scope;
    GameObject* root = content::BuildInterfaceRoot();
    loading = GameObject::Create("UI_Loading", root)->AddComponent<UI_Loading>();
    manager = content::BuildGameInterface(root)->GetComponent<UIManager>();
  }
  EXPECT_EQ(manager->ui_load.Get(), loading);
  EXPECT_TRUE(loading->IsShowing);
  Frames(2);
  EXPECT_FALSE(manager->UILightObj->ActiveSelf());
  int backs = 0;
  manager->PushBackListner([&](GameObject*) { ++backs; });
  runtime->GetInput().Feed({InputEvent::Kind::Back, {}});
  Frames(1);
  EXPECT_EQ(backs, 0);  // ignored while loading
  // A full bar at 60 % a second takes about 1.67 s, or 100 frames, which leaves some 20 to spare.
  Frames(120);          // the bar runs out at 60 % a second
  EXPECT_FALSE(loading->IsShowing);
  EXPECT_TRUE(manager->UILightObj->ActiveSelf());
  runtime->GetInput().Feed({InputEvent::Kind::Back, {}});
  Frames(1);
  // One and not two: the press made during loading was dropped, not kept for later.
  EXPECT_EQ(backs, 1);
  UIManager::ResetStatics();
}

}  // namespace
