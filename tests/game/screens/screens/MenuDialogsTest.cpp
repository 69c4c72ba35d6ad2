/*
 * Drives the dialogs of the game's menu through taps, back-key events and simulated frames, then
 * checks what the player, the profile file and the host platform would see. A test may first write
 * profile values; Open then builds the scene and fetches the dialogs, and the input helpers act on
 * them. The dialog tests mostly watch the same shared state: the manager's stack of back handlers,
 * the static current screen type and the global time scale. Some of that changes with the tap and
 * some only after the closing animation, so it matters whether a check stands before or after
 * Settle. The last test parses credits text without a scene.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "InterfaceScene.h"
#include "content/sound/SoundRig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"
#include "game/flow/GameController.h"
#include "game/presentation/SoundManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/CreditsList.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Accounts.h"
#include "game/screens/UI_Credits.h"
#include "game/screens/UI_Quit.h"
#include "game/screens/UI_Rate.h"
#include "game/screens/UI_Setting.h"
#include "game/screens/UI_Surface.h"
#include "tests/scenario/ProfileWriter.h"

using namespace engine;

namespace {

// The menu's dialogs in the game scene, on a profile past the tutorials.
class MenuDialogs : public InterfaceScene {
 protected:
  // The scene is not built here, which leaves a test room to write profile values before it calls
  // Open.
  void SetUp() override {
    InterfaceScene::SetUp();
    SkipTutorials();
  }
  // Has to run before a test touches the dialog pointers, which are null until then. They point
  // into the scene just built, so a test that calls Rebuild must fetch them again, as the rating
  // test does with `rate`.
  void Open() {
    Build();
    setting = manager->ui_Setting.Get();
    credits = manager->ui_Credits.Get();
    rate = manager->ui_Rate.Get();
    quit = dynamic_cast<UI_Quit*>(manager->ui_Quit.Get());
    ASSERT_TRUE(setting && credits && rate && quit);
  }
  // Feeds one back event and runs one frame for it to be handled, so two presses need two calls.
  void Back() {
    runtime->GetInput().Feed({InputEvent::Kind::Back, {}});
    Frames(1);
  }
  // A tap on the dim above a dialog's card (its close area, where it has one).
  void TapAroundTheCard() {
    // The point is in the interface's virtual coordinates, the same kind FindClickPoint returns,
    // with y growing downwards.
    Press({240.0f, 24.0f});
    Release();
  }
  // Long enough for any dialog's opening or closing animation.
  void Settle() { Frames(30); }
  // The real sound manager in place of the recording one, so the switches are heard.
  SoundManager* RealSound() {
    // From here on the fixture's `sound` no longer stands for a live object; a test that calls
    // this must use the returned manager instead.
    engine::Destroy(&sound->gameObject());
    Frames(1);
    SoundManager* real = content::BuildSound(runtime->Scenes().ActiveScene());
    Frames(1);
    return real;
  }
  // A value as the profile file holds it, read through a connection of its own.
  std::string Stored(const std::string& key) { return StoredValue(ProfileDir(), key); }
  // The count runs over all calls recorded so far, so checking a single step means taking it
  // before and after.
  int CallsTo(const std::string& method) const { return static_cast<int>(host->CallsOf(method).size()); }

  UI_Setting* setting = nullptr;
  UI_Credits* credits = nullptr;
  UI_Rate* rate = nullptr;
  UI_Quit* quit = nullptr;
};

// ---- The settings switches ----

TEST_F(MenuDialogs, EachSwitchReadsFlipsAndAppliesTheProfileFlag) {
  Open();
  SoundManager* music = RealSound();
  music->InitBgm();
  Frames(130);  // the music faded in
  Tap("settingObj");
  Settle();
  ASSERT_TRUE(setting->IsShowing());
  // The path includes the parent because all three switches share the name Toggle_Back. The flag
  // is a getter rather than a value, so each check reads the profile's state after the tap.
  struct Case {
    const char* path;
    int index;
    bool (*flag)();
  } cases[] = {
      {"Bgm_Sprite/Toggle_Back", UI_Setting::BGM, &PlayerPrefsManager::IsBGMOn},
      {"SoundEffect_Sprite/Toggle_Back", UI_Setting::SOUND_EFFECT, &PlayerPrefsManager::IsSounEffectOn},
      {"Push_Sprite/Toggle_Back", UI_Setting::PUSH, &PlayerPrefsManager::IsNotificationOn},
  };
  for (const Case& c : cases) {
    const UI_Setting::myToggle& toggle = setting->toggles[c.index];
    ASSERT_TRUE(toggle.onObj && toggle.offObj) << c.path;
    // The flags start on, so the first tap must turn a switch off and the second turns it on
    // again.
    for (bool expected : {false, true}) {
      // Taken before the tap because the count is cumulative. If it is 0 at first, the off tap
      // makes it 1, and the on round then starts from 1 and must stay there.
      const int clears = CallsTo("ClearNotification");
      Tap(c.path);
      // Read and flipped, shown, and stored (and written to the file at the frame's end).
      EXPECT_EQ(c.flag(), expected) << c.path;
      EXPECT_EQ(toggle.onObj->ActiveSelf(), expected) << c.path;
      EXPECT_EQ(toggle.offObj->ActiveSelf(), !expected) << c.path;
      // Stored reads the file through a separate connection, so the change has to be written out
      // before the comparison, not just held in memory.
      runtime->Frame(1.0f / 60.0f);
      PlayerPrefs::SaveIfDue();
      // These are the keys exactly as stored, including the spelling of IsSounEffectOn; a flag is
      // kept as the text 1 or 0.
      EXPECT_EQ(Stored(c.index == UI_Setting::BGM            ? "IsBGMOn"
                       : c.index == UI_Setting::SOUND_EFFECT ? "IsSounEffectOn"
                                                             : "IsNotificationOn"),
                expected ? "1" : "0")
          << c.path;
      // Applied at once.
      switch (c.index) {
        // The manager's flag follows the tap immediately, but the source's volume and active state
        // are settled only after the fade. Checking them before the 130 frames would catch a
        // volume somewhere between 0 and 1.
        case UI_Setting::BGM:
          EXPECT_EQ(music->isBGMOn, expected);
          Frames(130);  // a full fade
          ASSERT_TRUE(music->Bgm);
          EXPECT_EQ(music->Bgm->gameObject().ActiveSelf(), expected);
          EXPECT_FLOAT_EQ(music->Bgm->Volume(), expected ? 1.0f : 0.0f);
          break;
        // Effects have no fade: the source is muted or unmuted with the tap, so no frames are
        // needed before the check.
        case UI_Setting::SOUND_EFFECT:
          EXPECT_EQ(music->isEffectOn, expected);
          ASSERT_TRUE(music->Hit);
          EXPECT_EQ(music->Hit->Mute(), !expected);
          break;
        // Handles the push switch, whose effect lies with the host. The last recorded call is the
        // one this tap caused, and its first argument must hold a bool or std::get throws.
        default: {
          const auto status = host->CallsOf("setNotificationStatus");
          ASSERT_FALSE(status.empty());
          EXPECT_EQ(std::get<bool>(status.back().args.at(0)), expected);
          // Off clears what is shown and scheduled; on schedules nothing by itself.
          EXPECT_EQ(CallsTo("ClearNotification"), clears + (expected ? 0 : 1));
          EXPECT_EQ(CallsTo("setNotificationAlarm"), 0);
        }
      }
    }
  }
}

TEST_F(MenuDialogs, TheSwitchesShowTheStoredFlagsWhenTheDialogOpens) {
  // Written before Open, so the dialog can only have these states from the profile, not from a
  // tap.
  PlayerPrefsManager::SetIsBGMOn(false);
  PlayerPrefsManager::SetIsNotificationOn(false);
  Open();
  Tap("settingObj");
  // The middle entry is the effects switch, left on. The mixed pattern also pins the order of the
  // toggles: music, effects, push.
  const bool shownOn[] = {false, true, false};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(setting->toggles[i].onObj->ActiveSelf(), shownOn[i]) << i;
    EXPECT_EQ(setting->toggles[i].offObj->ActiveSelf(), !shownOn[i]) << i;
  }
}

// ---- The back stack and the screen types ----

TEST_F(MenuDialogs, SettingsAndCreditsStackTheirTypesAndTheBackKeyUnwindsThem) {
  Open();
  // The one entry at the start is the quit dialog's handler. Each dialog adds its own on top, so
  // settings make it 2 and credits 3, and each back press takes one away.
  ASSERT_EQ(manager->BackStack.size(), 1u);
  Tap("settingObj");
  EXPECT_EQ(UIManager::curUIType, UIManager::Setting);
  EXPECT_EQ(manager->BackStack.size(), 2u);
  Settle();
  Tap("creditButton");
  EXPECT_EQ(UIManager::curUIType, UIManager::Credits);
  EXPECT_EQ(manager->BackStack.size(), 3u);
  Settle();
  EXPECT_GT(credits->EntryCount(), 10) << "the build's list of the open-source works";

  Back();  // closes the credits: their type stays until they have shrunk
  EXPECT_EQ(manager->BackStack.size(), 2u);
  EXPECT_EQ(UIManager::curUIType, UIManager::Credits);
  Settle();
  EXPECT_FALSE(credits->IsShowing());
  EXPECT_EQ(UIManager::curUIType, UIManager::Setting);

  Back();  // closes the settings, and the back key rests while the panel shrinks
  EXPECT_EQ(manager->BackStack.size(), 1u);
  EXPECT_FALSE(manager->isBackListnerEnabled);
  // Only the quit handler is left on the stack now, so without the disabled listener this press
  // would open the quit dialog over the shrinking panel.
  Back();
  EXPECT_FALSE(quit->IsOpen()) << "the back key during the closing animation does nothing";
  EXPECT_EQ(manager->BackStack.size(), 1u);
  Settle();
  EXPECT_TRUE(manager->isBackListnerEnabled);
  EXPECT_EQ(UIManager::curUIType, UIManager::MAIN_SCREEN_TYPES);
  EXPECT_FALSE(setting->backTween->gameObject().ActiveSelf());
}

TEST_F(MenuDialogs, OnlyTheTopDialogsButtonsRespond) {
  Open();
  Tap("settingObj");
  Settle();
  Tap("settingObj");  // the gear belongs to the menu: inert under the dialog
  // One entry for the menu and one for the settings; a second opening through the gear would have
  // made it 3.
  EXPECT_EQ(manager->BackStack.size(), 2u);
  Tap("creditButton");
  Settle();
  // A tap where a settings switch lies under the credits does nothing.
  const bool musicOn = PlayerPrefsManager::IsBGMOn();
  Tap("Bgm_Sprite/Toggle_Back");
  EXPECT_EQ(PlayerPrefsManager::IsBGMOn(), musicOn);
  Tap("creditCloseButton");
  Settle();
  EXPECT_EQ(UIManager::curUIType, UIManager::Setting);
  Tap("closeButton");
  Settle();
  EXPECT_EQ(UIManager::curUIType, UIManager::MAIN_SCREEN_TYPES);
  EXPECT_EQ(manager->BackStack.size(), 1u);
}

TEST_F(MenuDialogs, ClosingTwiceWhileTheDialogShrinksPopsOnlyItsOwnBackHandler) {
  Open();
  Tap("settingObj");
  Settle();
  Tap("closeButton");
  // Called directly, so it reaches the dialog whether or not the button still takes taps. The
  // first close has already brought the stack from 2 to 1; a second pop would empty it and leave
  // the back key nothing to open.
  setting->PopupHide(setting->closeButton.Get());  // a second close before the panel has shrunk
  Settle();
  EXPECT_EQ(manager->BackStack.size(), 1u) << "the quit dialog's handler stays at the bottom";
  Back();
  EXPECT_TRUE(quit->IsOpen());
}

TEST_F(MenuDialogs, TheCreditsCloseFromTheirBackdropAndScroll) {
  Open();
  Tap("settingObj");
  Settle();
  Tap("creditButton");
  Settle();
  ui::UIScrollView* list = credits->listView.Get();
  ASSERT_TRUE(list);
  const float top = list->Content()->LocalPosition().y;
  // A drag up the list shows later entries.
  const Vec2 at = *ui::FindClickPoint("creditList");
  Press(at);
  // Six moves of 25 virtual units, one per frame, carry the pointer 150 units up in all. Input
  // events are fed in pixels, hence the conversion.
  for (int i = 1; i <= 6; ++i) {
    runtime->GetInput().Feed(
        {InputEvent::Kind::PointerMove, runtime->GetInput().VirtualToPixels(at - Vec2(0, 25.0f * i))});
    Frames(1);
  }
  Release();
  Frames(60);
  // Asks for only 50 of the 150 units dragged, so the check does not depend on exactly how far the
  // list follows the pointer.
  EXPECT_GT(list->Content()->LocalPosition().y, top + 50.0f);
  // The dim around the card closes the credits and leaves the settings up.
  TapAroundTheCard();  // the credits' backdrop, "creditBack"
  Settle();
  EXPECT_FALSE(credits->IsShowing());
  EXPECT_TRUE(setting->IsShowing());
  EXPECT_EQ(UIManager::curUIType, UIManager::Setting);
}

TEST_F(MenuDialogs, TheGearOpensNothingDuringAKickOrATutorialStep) {
  Open();
  for (GameState state : {GameState::Run, GameState::Guide}) {
    GameController::gameState = state;
    Tap("settingObj");
    EXPECT_FALSE(setting->IsShowing());
  }
  // The same tap now succeeds, which shows that the refusals above came from the game state and
  // not from a tap that missed.
  GameController::gameState = GameState::Normal;
  Tap("settingObj");
  EXPECT_TRUE(setting->IsShowing());
}

// ---- The quit dialog ----

TEST_F(MenuDialogs, BackOnTheMainScreenAsksToQuitPausingTheGameUntilNo) {
  Open();
  // A scale other than 1 makes the later check telling: closing the dialog sets 1, it does not
  // bring back the 0.5.
  Time::SetTimeScale(0.5f);
  Back();
  ASSERT_TRUE(quit->IsOpen());
  EXPECT_EQ(UIManager::curUIType, UIManager::Quit);
  EXPECT_EQ(manager->BackStack.size(), 2u);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  Frames(30);  // its animation runs on real time while the game stands still
  EXPECT_TRUE(quit->alphaTween->gameObject().ActiveSelf());
  Tap("noButton");
  EXPECT_FALSE(quit->IsOpen());
  // Checked before Settle on purpose: unlike the settings and credits, this dialog gives the
  // screen type back without waiting for its animation.
  EXPECT_EQ(UIManager::curUIType, UIManager::MAIN_SCREEN_TYPES) << "restored at once";
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << "whatever it was before";
  Settle();
  EXPECT_FALSE(quit->alphaTween->gameObject().ActiveSelf());
  EXPECT_EQ(manager->BackStack.size(), 1u);
  EXPECT_FALSE(runtime->GetInput().QuitRequested());
}

TEST_F(MenuDialogs, EveryWayOutOfTheQuitDialogButYesGoesBackToTheGame) {
  Open();
  // Every round opens the dialog with the back key again, so it also relies on the previous way
  // out having restored the stack and the screen type.
  for (const char* way : {"back", "noButton", "backBoard", "quitCloseButton"}) {
    Back();
    Settle();
    ASSERT_TRUE(quit->IsOpen()) << way;
    if (std::string(way) == "back")
      Back();
    else if (std::string(way) == "backBoard")
      TapAroundTheCard();
    else
      Tap(way);
    Settle();
    EXPECT_FALSE(quit->IsOpen()) << way;
    EXPECT_EQ(manager->BackStack.size(), 1u) << way;
    EXPECT_EQ(UIManager::curUIType, UIManager::MAIN_SCREEN_TYPES) << way;
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << way;
  }
  EXPECT_FALSE(runtime->GetInput().QuitRequested());
}

TEST_F(MenuDialogs, TheQuitDialogRefusesToOpenDuringAKickOrATutorialStep) {
  Open();
  for (GameState state : {GameState::Run, GameState::Guide}) {
    GameController::gameState = state;
    // The refusal must come before any side effect: no handler pushed and no pause, or the kick
    // would stand still with no dialog to end it.
    Back();
    EXPECT_FALSE(quit->IsOpen());
    EXPECT_EQ(manager->BackStack.size(), 1u);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  }
}

TEST_F(MenuDialogs, YesQuitsLikeTheProgramAndSavesAChangeWhoseSaveWasPending) {
  Open();
  Tap("settingObj");
  Settle();
  // Another program holds the profile's file: the frame's save of the switch fails and waits.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((ProfileDir() / "profile.db").c_str(), &other), SQLITE_OK);
  // An exclusive transaction keeps other connections from writing until the COMMIT, so the save
  // attempted below fails and the change stays in memory.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  Tap("Push_Sprite/Toggle_Back");
  PlayerPrefs::SaveIfDue();
  // The lock goes before the file is read, since it could shut out the connection Stored opens as
  // well.
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(Stored("IsNotificationOn"), "") << "not in the file yet";

  Tap("closeButton");
  Settle();
  Back();
  Settle();
  // An ASSERT because the final check proves something only if no ordinary save has written the
  // change by now.
  ASSERT_EQ(Stored("IsNotificationOn"), "") << "still waiting for the next try";
  Tap("yesButton");
  Frames(1);  // the quit reaches the game with the next frame
  EXPECT_TRUE(runtime->GetInput().QuitRequested());
  // The quit path saved it, before the program has even closed the store.
  EXPECT_EQ(Stored("IsNotificationOn"), "0");
  EXPECT_FALSE(Stored("LastOfflineTime").empty()) << "the quit stamps the time away";
}

// ---- The rating prompt ----

TEST_F(MenuDialogs, TheRatingPromptCountsDownShowsOnceAndNeverAgain) {
  // With 3 the prompt is due on the third reset: the first two pass silently, and WillShowRate
  // then announces the next one.
  PlayerPrefsManager::SetRateCount(3);
  Open();
  for (int reset = 1; reset <= 2; ++reset) {
    gc->OnResetDone();
    EXPECT_FALSE(rate->IsShowing()) << reset;
  }
  EXPECT_TRUE(gc->WillShowRate());
  gc->OnResetDone();  // the third: due
  ASSERT_TRUE(rate->IsShowing());
  EXPECT_TRUE(PlayerPrefsManager::HasRate()) << "shown counts as rated";
  EXPECT_EQ(PlayerPrefsManager::GetRateCount(), PlayerPrefsManager::RateCount);
  EXPECT_EQ(UIManager::curUIType, UIManager::Rate);
  EXPECT_EQ(manager->BackStack.size(), 2u);
  Settle();
  TapAroundTheCard();  // "backMask": closed without rating
  EXPECT_EQ(UIManager::curUIType, UIManager::MAIN_SCREEN_TYPES) << "restored at once";
  Settle();
  EXPECT_FALSE(rate->IsShowing());
  EXPECT_EQ(manager->BackStack.size(), 1u);
  EXPECT_EQ(CallsTo("internalRating"), 0);

  // Twice the full count would bring the prompt round again if the countdown alone decided, so
  // this shows that the rated flag holds it back.
  for (int reset = 1; reset <= 2 * PlayerPrefsManager::RateCount; ++reset) gc->OnResetDone();
  EXPECT_FALSE(rate->IsShowing());
  Rebuild();  // and after the next launch
  rate = manager->ui_Rate.Get();
  for (int reset = 1; reset <= 2 * PlayerPrefsManager::RateCount; ++reset) gc->OnResetDone();
  EXPECT_FALSE(rate->IsShowing());
  EXPECT_FALSE(gc->WillShowRate());
}

TEST_F(MenuDialogs, TheRateButtonAsksTheHostForTheRatingPageAndClosesThePrompt) {
  PlayerPrefsManager::SetRateCount(1);
  Open();
  int followed = 0;
  gc->OnResetDone();
  ASSERT_TRUE(rate->IsShowing());
  // The callback runs when the closing animation ends, not on the tap, so the count stays 0 until
  // Settle.
  rate->SetOnPopupHide([&followed] { ++followed; });
  Settle();
  Tap("rateButton");
  EXPECT_EQ(CallsTo("internalRating"), 1);
  EXPECT_EQ(manager->BackStack.size(), 1u);
  EXPECT_EQ(followed, 0) << "called once the prompt has fully closed";
  Settle();
  EXPECT_EQ(followed, 1);
  EXPECT_FALSE(rate->IsShowing());
  Tap("settingObj");  // the main screen is live again
  EXPECT_TRUE(setting->IsShowing());
}

TEST_F(MenuDialogs, TheBackKeyClosesTheRatingPromptAndTheControllerGoesOnToTheUnlocks) {
  PlayerPrefsManager::SetRateCount(1);
  Open();
  gc->OnResetDone();
  ASSERT_TRUE(rate->IsShowing());
  Settle();
  Back();
  EXPECT_FALSE(quit->IsOpen()) << "the prompt's handler was on top";
  Settle();
  EXPECT_FALSE(rate->IsShowing());
  EXPECT_EQ(manager->BackStack.size(), 1u);
}

// ---- The double-gold overlay ----

TEST_F(MenuDialogs, TheOverlayRisesStaysAndSinksAway) {
  Open();
  UI_Surface* surface = manager->ui_Surface.Get();
  ASSERT_TRUE(surface && surface->doubleCoinsTrans && surface->backTween);
  GameObject& coins = *surface->doubleCoinsTrans;
  GameObject& backdrop = surface->backTween->gameObject();
  EXPECT_FALSE(coins.ActiveSelf());
  surface->SetDoubleTween();
  EXPECT_EQ(effects->Count("DoubleGoldFxShow"), 1);
  // At sixty frames a second this is 0.75 s: past the 0.5 s rise and inside the one-second rest.
  // The 90 frames further down bring it to 2.25 s, after the sinking.
  Frames(45);  // risen (0.5 s) and resting
  EXPECT_TRUE(coins.ActiveSelf());
  EXPECT_TRUE(backdrop.ActiveSelf());
  EXPECT_NEAR(coins.transform().LocalPosition().y, UI_Surface::SHOWN_Y, 1e-3f);
  Frames(90);  // the second at rest and the sinking
  EXPECT_FALSE(coins.ActiveSelf());
  EXPECT_FALSE(backdrop.ActiveSelf());
  EXPECT_FALSE(surface->IsPlaying());
  // Played again from the start.
  surface->PlayOverlay();
  EXPECT_EQ(effects->Count("DoubleGoldFxShow"), 1) << "the overlay alone";
  Frames(45);
  EXPECT_NEAR(coins.transform().LocalPosition().y, UI_Surface::SHOWN_Y, 1e-3f);
}

TEST_F(MenuDialogs, ADoubledRewardPlaysTheOverlayAndASkippedVideoDoesNot) {
  videoReadyAtStart = true;
  Open();
  UI_Surface* surface = manager->ui_Surface.Get();
  UI_Accounts* accounts = manager->ui_Accounts.Get();
  for (const char* callback : {"VideoAdsClosedCallBack", "VideoAdsSkipCallBack"}) {
    // Set up anew in each round, so the second does not depend on what the first left of the
    // reward.
    accounts->SetGoldAndType(true, 100);  // offline earnings: doubling them needs no kick
    gc->isOffline = true;
    gc->offLineReward = 100;
    accounts->PopupShow(nullptr);
    Settle();
    Tap("doubleButton");
    host->Post(callback, "fake");
    // Gives the posted callback time to be handled, yet is short enough that a started overlay is
    // still playing.
    Frames(2);
    EXPECT_EQ(surface->IsPlaying(), std::string(callback) == "VideoAdsClosedCallBack") << callback;
    // Three seconds outlast the whole overlay, so a playing state seen in the next round cannot be
    // left over from this one.
    Frames(180);  // the overlay has gone, and the watched video's dialog closed
  }
}

// ---- The credits list ----

TEST(CreditsListTest, ReadsEntriesAndRefusesWhatIsNotAList) {
  std::string error;
  const auto entries =
      CreditsList::Parse(R"({"entries":[{"kind":"font","name":"Spartan","version":"2.2","licence":"OFL-1.1",)"
                         R"("homepage":"https://example.org","copyright":["\u00a9 2011 Micah"],"licenceText":"..."}]})",
                         error);
  ASSERT_TRUE(entries) << error;
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ((*entries)[0].name, "Spartan");
  EXPECT_EQ(CreditsList::Details((*entries)[0]), "Font, licence: OFL-1.1\n\u00a9 2011 Micah\nhttps://example.org");
  // Entries are counted from 1 in the messages. The last case has a valid first entry, so one bad
  // entry is enough to refuse the whole list.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"not json", "not a credits file (a JSON object with a list \"entries\")"},
      {R"({"entries":{}})", "not a credits file (a JSON object with a list \"entries\")"},
      {R"({"entries":[3]})", "entry 1 is not an object"},
      {R"({"entries":[{"name":"a","licence":"b"},{"name":"c"}]})", "entry 2 has no name or no licence"},
  };
  // One error string serves all the cases, so each refusal has to replace the text of the one
  // before.
  for (const Case& c : cases) {
    EXPECT_FALSE(CreditsList::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
