/*
 * Drives a GameController through the parts of a kick cycle: landing, reward, ball unlocks, rating
 * prompt, offline earnings, tap bounces and reset. Each test writes the state it needs into
 * PlayerPrefsManager or the controller's public fields, calls the controller, then reads the
 * profile and the call logs of the fakes. The fakes stand in for the screens and managers that the
 * controller finds as services, so creating or destroying one changes which path the controller
 * takes. Profile, clock and gameState are shared by the whole process, so the fixture resets them
 * around each test. Delays are counted in frames, about sixty to a second.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeServices.h"
#include "RuntimeTest.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/EventStream.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameController.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"

using namespace engine;

// A game controller on its object with the mission counters, on a fresh in-memory profile, with a
// ball screen that stores the unlocks it is handed and a result dialog.
class Controller : public RuntimeTest {
 protected:
  GameController* gc = nullptr;
  // A test that destroys this screen must not use the pointer again; the same goes for the dialog
  // below.
  fakes::FakeBallScreen* balls = nullptr;
  fakes::FakeResultDialog* dialog = nullptr;

  void SetUp() override {
    RuntimeTest::SetUp();
    // The profile and the static game state outlive a test, so both are put back before the
    // controller exists and can read them.
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    GameController::gameState = GameState::Normal;
    auto* object = GameObject::Create("GameController");
    object->AddComponent<MissionManager>();
    gc = object->AddComponent<GameController>();
    balls = fakes::Make<fakes::FakeBallScreen>("UI_Ball");
    // The fake stores nothing by itself. Without this hook a ball handed to the screen would stay
    // unowned in the profile.
    balls->store = [](int n) { PlayerPrefsManager::SetHasBall(n, true); };
    dialog = fakes::Make<fakes::FakeResultDialog>("UI_Accounts");
    // One frame lets the controller start, which fills the empty profile with ball 1 and 300 gold.
    // The fakes are made first so that they are already there for it.
    Frames(1);
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    // Several tests pin the clock; without the reset their fixed time would carry over into the
    // next test.
    Clock::Reset();
  }
  // Writes ownership straight into the profile, past the controller's unlock check and the ball
  // screen.
  static void Own(std::initializer_list<int> balls) {
    for (int n : balls) PlayerPrefsManager::SetHasBall(n, true);
  }
};

TEST_F(Controller, FirstRunSetUpGivesBallOneAndThreeHundredGold) {
  // The tests on payments below count from this 300.
  EXPECT_EQ(PlayerPrefsManager::Gold(), 300);
  EXPECT_EQ(PlayerPrefsManager::GetBallMaxID(), 1);
  EXPECT_EQ(GameController::gameState, GameState::Normal);
}

TEST_F(Controller, LandingBeyondTheRecordIsANewRecordStoredTruncated) {
  PlayerPrefsManager::SetMaxDistance(120);
  gc->ShowFlag({1.5f, 0.2f, 120.7f});
  EXPECT_EQ(PlayerPrefsManager::MaxDistance(), 120);
  // The stored distance reads 120 before and after, because 120.7 is truncated. The new X shows
  // that the landing, compared with its fraction, did count as a record.
  EXPECT_FLOAT_EQ(PlayerPrefsManager::MaxDistanceX(), 1.5f);
  EXPECT_EQ(gc->curReward, 120);
}

TEST_F(Controller, LandingExactlyOnTheRecordLeavesTheStoredPointAlone) {
  PlayerPrefsManager::SetMaxDistance(200);
  PlayerPrefsManager::SetMaxDistanceX(7.0f);
  auto* hud = fakes::Make<fakes::FakeHud>("UI_Misc");
  gc->ShowFlag({-3.0f, 0.0f, 200.0f});
  ASSERT_EQ(hud->results.size(), 1u);
  // Equalling the record is not beating it: the HUD is told false and the old X of 7 stays, while
  // the reward still follows the 200 m just kicked.
  EXPECT_FALSE(hud->results[0].second);
  EXPECT_FLOAT_EQ(PlayerPrefsManager::MaxDistanceX(), 7.0f);
  EXPECT_EQ(gc->curReward, 200);
}

TEST_F(Controller, KickRewardFollowsDistanceAndHighestBall) {
  // With ball 1 a metre pays 0.81 gold: 500 x 0.81 = 405. With ball 11 as the highest, 1000 m pays
  // 1215, one and a half times the 810 that ball 1 earns for the same distance.
  EXPECT_EQ(gc->GetFinalReward(), 405);  // the default base of 500 m with ball 1
  Own({2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  gc->SetCurReward(1000);
  EXPECT_EQ(gc->GetFinalReward(), 1215);
}

TEST_F(Controller, UnlockQueueTakesConsecutiveBallsUpToTheRecord) {
  struct Case {
    int record;
    std::vector<int> owned;
    // Balls 2, 3, 4 and 5 fall due at 300, 500, 1000 and 2000 m. A record of 2500 therefore
    // reaches four at once: the highest is presented and the lower ones are handed over silently.
    // At 299 nothing is due.
    std::vector<int> silent, presented;
  } cases[] = {
      {600, {2}, {}, {3}},
      {2500, {}, {2, 3, 4}, {5}},
      {299, {}, {}, {}},
  };
  for (const Case& c : cases) {
    // SetUp ran once for the whole table, so each case wipes the profile and writes the first-run
    // values again. Otherwise the balls unlocked by one case would be owned in the next.
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    PlayerPrefsManager::InitatePlayerPrefs();
    for (int n : c.owned) PlayerPrefsManager::SetHasBall(n, true);
    PlayerPrefsManager::SetMaxDistance(c.record);
    balls->silent.clear();
    balls->presented.clear();
    EXPECT_EQ(gc->CheckCanUnlock(), !c.presented.empty()) << c.record;
    gc->UnlockBall();
    EXPECT_EQ(balls->silent, c.silent) << c.record;
    EXPECT_EQ(balls->presented, c.presented) << c.record;
  }
}

// A record of 2500 unlocks balls 2 to 5 in one go: the stream carries one `unlock` event per ball,
// raised where the unlock is stored, whether the ball screen stores it or the controller does.
TEST_F(Controller, EachUnlockedBallIsOneUnlockEvent) {
  std::vector<long long> unlocked;
  const int listener = EventStream::OnEvent().Add([&](const nlohmann::json& e) {
    if (e["kind"] == "unlock") unlocked.push_back(e["ball"].get<long long>());
  });
  // The pass with the screen has to come first, since the second pass destroys it and nothing
  // makes it again.
  for (const bool withBallScreen : {true, false}) {
    SCOPED_TRACE(withBallScreen ? "the ball screen stores" : "no ball screen");
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    PlayerPrefsManager::InitatePlayerPrefs();
    // Takes effect at once. A plain Destroy waits for the end of the frame, and the controller
    // would still find the screen in the calls below.
    if (!withBallScreen) DestroyImmediate(&balls->gameObject());
    PlayerPrefsManager::SetMaxDistance(2500);
    // Emptied after the profile has been set up, so that an event raised while writing the
    // first-run values is not counted as an unlock.
    unlocked.clear();
    ASSERT_TRUE(gc->CheckCanUnlock());
    gc->UnlockBall();
    EXPECT_EQ(unlocked, (std::vector<long long>{2, 3, 4, 5}));
    EXPECT_EQ(PlayerPrefsManager::GetBallMaxID(), 5);
  }
  EventStream::OnEvent().Remove(listener);
}

// The ball screen opens the upgrade tutorial that waited for an unlock when it closes; with no ball
// screen the unlock is stored at once and the tutorial follows at once.
TEST_F(Controller, AnUnlockWithoutABallScreenOpensTheWaitingUpgradeTutorial) {
  auto* guide = fakes::Make<fakes::FakeTutorial>("UI_Guide");
  ASSERT_FALSE(gc->upgradeGuide.Empty()) << "installed at start while the upgrade tutorial is pending";
  PlayerPrefsManager::SetMaxDistance(320);  // ball 2 is due
  ASSERT_TRUE(gc->CheckCanUnlock());
  gc->UnlockBall();  // the ball screen shows it; the tutorial waits for it to close
  EXPECT_EQ(balls->presented, std::vector<int>{2});
  EXPECT_EQ(guide->Count("ShowUpgradeGuide"), 0);
  Destroy(balls);
  Frames(1);
  PlayerPrefsManager::SetMaxDistance(600);  // ball 3
  ASSERT_TRUE(gc->CheckCanUnlock());
  gc->UnlockBall();
  EXPECT_TRUE(PlayerPrefsManager::GetHasBall(3));
  EXPECT_EQ(guide->Count("ShowUpgradeGuide"), 1);
}

TEST_F(Controller, NextUnlockDistanceComesFromTheRecordAlone) {
  PlayerPrefsManager::SetMaxDistance(0);
  EXPECT_EQ(gc->UpdateUnlockDistance(), 300);
  PlayerPrefsManager::SetMaxDistance(300);
  // A record of exactly 300 has reached ball 2's distance, so the next goal is ball 3's 500. Ball
  // 2 is not owned here, which shows that ownership plays no part.
  EXPECT_EQ(gc->UpdateUnlockDistance(), 500);
  EXPECT_EQ(gc->UnlockDis(), 500);
}

TEST_F(Controller, FailedDoubleVideoPaysNothingAndKeepsTheScreen) {
  const int64_t before = PlayerPrefsManager::Gold();
  gc->GetDoubleReward(false);
  // Two seconds, twice the delay after which a paid collection closes the screen.
  Frames(120);
  EXPECT_EQ(PlayerPrefsManager::Gold(), before);
  EXPECT_EQ(dialog->Count("PopupHideThroughCollect"), 0);
}

TEST_F(Controller, CollectPaysThenClosesTheScreenASecondLater) {
  gc->SetCurReward(1000);
  gc->GetReward();
  // The gold arrives within the call: 1000 x 0.81 = 810 on top of the first 300. Just the closing
  // of the screen is delayed.
  EXPECT_EQ(PlayerPrefsManager::Gold(), 300 + 810);
  // 55 frames are about 0.92 s, still short of the second; the ten that follow bring it to about
  // 1.08 s.
  Frames(55);
  EXPECT_EQ(dialog->Count("PopupHideThroughCollect"), 0);
  Frames(10);
  EXPECT_EQ(dialog->Count("PopupHideThroughCollect"), 1);
}

TEST_F(Controller, DoubleVideoPaysTwice) {
  gc->SetCurReward(100);
  gc->GetDoubleReward(true);
  // 100 m pays 81 with ball 1, and the doubled 162 brings the gold to 462.
  EXPECT_EQ(PlayerPrefsManager::Gold(), 300 + 2 * 81);
}

TEST_F(Controller, ThreeSingleCollectionsWithdrawAnOpenOffer) {
  gc->curAdsUpgradeIndex = 1;
  gc->FreeUpgradeTime = 4;
  gc->GetReward();
  gc->GetReward();
  // Two single collections leave the offer open. The third sets the index to -1 and starts the
  // countdown again at 11, in the field and in the profile alike.
  EXPECT_EQ(gc->CurAdsUpgradeIndex(), 1);
  gc->GetReward();
  EXPECT_EQ(gc->CurAdsUpgradeIndex(), -1);
  EXPECT_EQ(gc->FreeUpgradeTime, 11);
  EXPECT_EQ(PlayerPrefsManager::CurFreeUpgradeTime(), 11);
}

TEST_F(Controller, OfferCountdownRunsOnEveryReset) {
  const int before = gc->FreeUpgradeTime;
  gc->GameReset(false);
  // No offer is open here, yet the countdown drops by one and the new value is stored with it.
  EXPECT_EQ(gc->FreeUpgradeTime, before - 1);
  EXPECT_EQ(PlayerPrefsManager::CurFreeUpgradeTime(), before - 1);
}

// Countdowns that keep falling stop at the smallest int instead of wrapping to the largest.
TEST_F(Controller, CountdownsStopAtTheSmallestInt) {
  gc->FreeUpgradeTime = INT_MIN;
  gc->RefershAdUpgradeTime();
  EXPECT_EQ(gc->FreeUpgradeTime, INT_MIN);
  PlayerPrefsManager::SetHasRate(true);
  PlayerPrefsManager::SetRateCount(INT_MIN);
  EXPECT_FALSE(gc->CheckWillShowRate());
  EXPECT_EQ(PlayerPrefsManager::GetRateCount(), INT_MIN);
}

TEST_F(Controller, RatingPromptComesAfterTheFifteenthResetOnce) {
  int prompts = 0;
  // Forty rounds go well past a second run of fifteen, so a prompt that came back at round 30
  // would be caught.
  for (int i = 1; i <= 40; ++i) {
    if (gc->CheckWillShowRate()) {
      ++prompts;
      EXPECT_EQ(i, 15);
      // There is no rating dialog in this test, so the flag that ends the prompts is set by hand.
      PlayerPrefsManager::SetHasRate(true);  // opening the dialog sets it
    }
  }
  EXPECT_EQ(prompts, 1);
}

TEST_F(Controller, WillShowRateWhenTheNextResetPrompts) {
  PlayerPrefsManager::SetRateCount(1);
  // The count runs down: from 1 the next reset reaches zero and prompts, from 2 it leaves one to
  // go.
  EXPECT_TRUE(gc->WillShowRate());
  PlayerPrefsManager::SetRateCount(2);
  EXPECT_FALSE(gc->WillShowRate());
}

TEST_F(Controller, OfflineEarningsFollowTheTimeAway) {
  PlayerPrefsManager::SetGuide_Upgrade(false);
  struct Case {
    double away;
    bool paid;
    int gold;
  } cases[] = {{119, false, 0}, {120, true, 32}, {5 * 3600, true, 972}, {-500, false, 0}};
  // Time away pays 972 gold an hour, starting at two minutes and capped at one hour. So 120 s give
  // 972 x 120 / 3600 = 32.4, cut to 32, and five hours give the same 972 as one.
  for (const Case& c : cases) {
    Clock::Pin(1'800'000'000.0);
    // A stamp of zero means no earlier absence is known: the first call below records the present
    // and pays nothing, and the second call measures from there.
    PlayerPrefsManager::SetLastOfflineTime(0);
    gc->isOffline = false;
    dialog->filled.clear();
    gc->OfflineCaluetateAndShow();  // stamps the present
    const int64_t stamped = PlayerPrefsManager::LastOfflineTime();
    EXPECT_GT(stamped, 0);
    Clock::Advance(c.away);
    gc->OfflineCaluetateAndShow();
    if (c.paid) {
      ASSERT_EQ(dialog->filled.size(), 1u) << c.away;
      EXPECT_TRUE(dialog->filled[0].first);
      EXPECT_EQ(dialog->filled[0].second, c.gold) << c.away;
      EXPECT_TRUE(gc->isOffline);
      EXPECT_EQ(PlayerPrefsManager::LastOfflineTime(), stamped);  // left alone until collected
    } else {
      EXPECT_TRUE(dialog->filled.empty()) << c.away;
      if (c.away > 0) {
        // A short absence moves the stamp on although it pays nothing, so two absences of 119 s do
        // not add up to a paid one.
        EXPECT_GT(PlayerPrefsManager::LastOfflineTime(), stamped);
      }
      if (c.away < 0) {
        EXPECT_EQ(PlayerPrefsManager::LastOfflineTime(), stamped);  // a clock set back stamps nothing
      }
    }
  }
}

// A stamp at the smallest 64-bit value cannot be subtracted from the present: nothing is paid.
TEST_F(Controller, AStampAtTheSmallestValuePaysNothing) {
  PlayerPrefsManager::SetGuide_Upgrade(false);
  Clock::Pin(1'800'000'000.0);
  // Stamps are in seconds. The present minus this value would be about 1.8 billion more than the
  // largest 64-bit integer.
  PlayerPrefsManager::SetLastOfflineTime(INT64_MIN);
  gc->OfflineCaluetateAndShow();
  EXPECT_TRUE(dialog->filled.empty());
  EXPECT_FALSE(gc->isOffline);
}

TEST_F(Controller, NoOfflineEarningsWhileTheUpgradeTutorialIsPending) {
  PlayerPrefsManager::SetGuide_Upgrade(true);
  Clock::Pin(1'800'000'000.0);
  PlayerPrefsManager::SetLastOfflineTime(0);
  gc->OfflineCaluetateAndShow();
  // While the tutorial is pending the call does not even stamp the present, so the zero stays.
  EXPECT_EQ(PlayerPrefsManager::LastOfflineTime(), 0);
}

TEST_F(Controller, OfflineEarningsWaitWhileABallUnlockIsPending) {
  PlayerPrefsManager::SetGuide_Upgrade(false);
  Clock::Pin(1'800'000'000.0);
  PlayerPrefsManager::SetLastOfflineTime(1'800'000'000 - 600);
  PlayerPrefsManager::SetMaxDistance(600);  // balls 2 and 3 are due
  gc->OfflineCaluetateAndShow();
  // The ten minutes away are enough to be paid, but the due balls go first. The flag remembers the
  // postponed dialog until ReShowOffline opens it and clears the flag.
  EXPECT_TRUE(gc->WillShowOffline);
  EXPECT_TRUE(dialog->filled.empty());
  gc->UnlockBall();
  gc->ReShowOffline();
  ASSERT_EQ(dialog->filled.size(), 1u);
  EXPECT_FALSE(gc->WillShowOffline);
}

TEST_F(Controller, CollectedOfflineEarningsCloseWithoutAReset) {
  PlayerPrefsManager::SetGuide_Upgrade(false);
  gc->isOffline = true;
  gc->offLineReward = 32;
  GameController::gameState = GameState::Normal;
  auto* screens = fakes::Make<fakes::FakeScreenManager>("UIManager");
  gc->GetReward();
  // Longer than the one-second delay before closing, so a reset would have shown up in the screen
  // manager's log by now.
  Frames(70);
  // The offline reward of 32 is added as it stands to the first 300; the kick reward and its
  // factor are not used.
  EXPECT_EQ(PlayerPrefsManager::Gold(), 332);
  EXPECT_FALSE(gc->isOffline);
  EXPECT_EQ(GameController::gameState, GameState::Normal);
  EXPECT_EQ(screens->Count("ResetUI"), 0);
}

TEST_F(Controller, NotificationGoesToTheNextDayFromSevenInTheEvening) {
  // The hour is taken in local time, so the zone is fixed to make the pinned moment read 18:59 on
  // any machine. The C library takes up the change with tzset.
  setenv("TZ", "UTC", 1);
  tzset();
  Clock::Pin(static_cast<double>((DateTime(2026, 12, 23, 18, 59, 0).Ticks() - DateTime::UnixEpochTicks) /
                                 DateTime::TicksPerSecond));
  EXPECT_FALSE(gc->isNotificationNextDay());
  // One minute on it is exactly 19:00, which already belongs to the next day.
  Clock::Advance(60);
  EXPECT_TRUE(gc->isNotificationNextDay());
  unsetenv("TZ");
  tzset();
}

TEST_F(Controller, InterstitialPacingKeepsCountingWithoutAnAdvert) {
  // No host: no interstitial is ever ready, so the counters keep their values.
  gc->GameFinishTime = 0;
  gc->ShowAccountAds();
  gc->ShowAccountAds();
  gc->ShowAccountAds();
  EXPECT_EQ(gc->GamePlayTimes, 3);
  Frames(60);
  // Sixty frames add up to one second; the tolerance allows for about one frame more or less.
  EXPECT_NEAR(gc->GameFinishTime, 1.0f, 0.02f);
}

// Adds a finger tap to the fixture, for the bounce that a tap during the flight prepares for the
// next collision.
class TapBounce : public Controller {
 protected:
  // Takes one frame, in which the press is read. The release is queued and waits for the next
  // frame, so a bounce already pending when this returns comes from the press alone.
  void Tap() {
    runtime->GetInput().Feed({InputEvent::Kind::PointerDown, {10, 10}});
    Frames(1);
    runtime->GetInput().Feed({InputEvent::Kind::PointerUp, {10, 10}});
  }
};

TEST_F(TapBounce, TapsCountOnlyAfterTheLaunch) {
  Tap();
  EXPECT_FALSE(gc->willBounceWhileCollision);
  gc->SetClickBounceEnabled();
  Tap();
  EXPECT_TRUE(gc->willBounceWhileCollision);
}

TEST_F(TapBounce, ATapStaysValidForHalfASecond) {
  gc->SetClickBounceEnabled();
  Tap();
  Frames(23);  // 0.4 s after the tap: still pending
  EXPECT_TRUE(gc->willBounceWhileCollision);
  // 23 + 12 = 35 frames are about 0.58 s after the tap.
  Frames(12);  // past 0.5 s
  EXPECT_FALSE(gc->willBounceWhileCollision);
}

TEST_F(TapBounce, ASecondTapRestartsTheWindow) {
  gc->SetClickBounceEnabled();
  Tap();
  Frames(17);
  Tap();
  // 41 frames, about 0.68 s, have passed since the first tap but just 23, about 0.38 s, since the
  // second. The bounce can still be pending only if the second tap started the half second again.
  Frames(23);
  EXPECT_TRUE(gc->willBounceWhileCollision);
}

TEST_F(TapBounce, ThreeBouncesAKickAtMost) {
  gc->SetClickBounceEnabled();
  for (int i = 0; i < 3; ++i) {
    Tap();
    ASSERT_TRUE(gc->willBounceWhileCollision);
    // A collision uses up the pending bounce and one of the three allowed, leaving 2, 1 and then
    // 0. The fourth tap below is therefore ignored.
    gc->SetCollision();
    EXPECT_EQ(gc->RemainBounceTimes(), 2 - i);
  }
  Tap();
  EXPECT_FALSE(gc->willBounceWhileCollision);
  gc->GameReset(false);
  EXPECT_EQ(gc->RemainBounceTimes(), 3);
  // The reset gives the three bounces back but also shuts tapping off until SetClickBounceEnabled
  // is called for the next kick.
  EXPECT_FALSE(gc->canClickBounce);
}

// What the controller reaches through the services of the layers above, and what it does when a
// provider is absent or has gone.
TEST_F(Controller, AResetReachesEveryProviderInItsOrder) {
  std::vector<std::string> order;
  auto* screens = fakes::Make<fakes::FakeScreenManager>("UIManager");
  auto* camera = fakes::Make<fakes::FakeFollowCamera>("Camera");
  auto* hud = fakes::Make<fakes::FakeHud>("UI_Misc");
  auto* bars = fakes::Make<fakes::FakeDistanceBars>("UI_DistanceSlider");
  auto* road = fakes::Make<fakes::FakeRoad>("RoadManager");
  auto* sound = fakes::Make<fakes::FakeGameSound>("SoundManager");
  auto* items = fakes::Make<fakes::FakePickUps>("ItemsToolManager");
  // Points the log of each fake at one shared list, so the order of calls across different
  // providers can be compared and not just the order within one.
  for (auto* f : std::initializer_list<std::vector<std::string>**>{&screens->log, &camera->log, &hud->log, &bars->log,
                                                                   &road->log, &sound->log, &items->log})
    *f = &order;
  gc->GameReset(true);
  EXPECT_EQ(order, (std::vector<std::string>{"ResetUI", "ResetCamera", "HideLine", "SliderHide", "ResetRoad",
                                             "UpdateRoadPoint"}));
  order.clear();
  gc->GameReset(false);  // every reset after the first also brings the music and the pick-ups back
  EXPECT_EQ(order, (std::vector<std::string>{"ResetUI", "ResetCamera", "HideLine", "SliderHide", "ResetRoad",
                                             "UpdateRoadPoint", "FadeBgmState", "Reset"}));
  EXPECT_EQ(sound->fades, std::vector<bool>{true});
}

TEST_F(Controller, AbsentProvidersGiveTheDocumentedDefaults) {
  // No ball screen: an unlock is stored at once. No result dialog: nothing opens, nothing is
  // visible, offline earnings may show. No HUD: the reset after a kick runs without a fade.
  // No rating dialog: the unlocks follow straight away.
  engine::Destroy(balls);
  engine::Destroy(dialog);
  // Destroy waits for the end of the frame; until then both services would still be found.
  Frames(1);
  ASSERT_EQ(engine::Service<BallScreen>(), nullptr);
  ASSERT_EQ(engine::Service<ResultDialog>(), nullptr);
  PlayerPrefsManager::SetMaxDistance(600);
  gc->CheckAndShowUnlock();
  // A record of 600 makes balls 2 and 3 due. With no screen to present the higher one, both are
  // stored within the call.
  EXPECT_TRUE(PlayerPrefsManager::GetHasBall(2));
  EXPECT_TRUE(PlayerPrefsManager::GetHasBall(3));
  gc->ShowResultPanel();
  PlayerPrefsManager::SetGuide_Upgrade(false);
  EXPECT_TRUE(gc->CanShowOffLineReward()) << "no dialog reads as not visible";
  // Set by hand so that the change back to Normal, with no frame in between, shows the reset ran
  // inside the call.
  GameController::gameState = GameState::Run;
  gc->ResetIfIsThisRun();
  EXPECT_EQ(GameController::gameState, GameState::Normal) << "reset at once";
  PlayerPrefsManager::SetRateCount(1);
  PlayerPrefsManager::SetMaxDistance(1000);
  gc->OnResetDone();
  EXPECT_TRUE(PlayerPrefsManager::GetHasBall(4)) << "the prompt was due; the unlock followed at once";
}

TEST_F(Controller, AProviderDestroyedIsWithdrawnAndTheDefaultReturns) {
  PlayerPrefsManager::SetMaxDistance(600);  // ball 3 is due (2 is owned)
  Own({2});
  engine::Destroy(balls);
  EXPECT_NE(engine::Service<BallScreen>(), nullptr) << "destruction waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(engine::Service<BallScreen>(), nullptr);
  gc->CheckAndShowUnlock();
  EXPECT_TRUE(PlayerPrefsManager::GetHasBall(3)) << "stored by the controller itself";
  // A new screen provides again.
  auto* again = fakes::Make<fakes::FakeBallScreen>("UI_Ball");
  PlayerPrefsManager::SetMaxDistance(1000);
  gc->CheckAndShowUnlock();
  EXPECT_EQ(again->presented, std::vector<int>{4});
  EXPECT_FALSE(PlayerPrefsManager::GetHasBall(4)) << "the screen stores it once shown";
}

TEST_F(Controller, TheRatingPromptOpensWithTheUnlocksAsItsCloseCallback) {
  auto* rate = fakes::Make<fakes::FakeRatingDialog>("UI_Rate");
  PlayerPrefsManager::SetRateCount(1);
  PlayerPrefsManager::SetMaxDistance(600);
  gc->OnResetDone();
  EXPECT_EQ(rate->calls, (std::vector<std::string>{"SetOnPopupHide", "PopupShow"}));
  EXPECT_TRUE(balls->presented.empty()) << "the unlock waits for the prompt";
  ASSERT_TRUE(rate->onHidden);
  // The fake keeps the callback without running it, so the test plays the closing of the prompt
  // itself. The unlocks are presented from inside that call.
  rate->onHidden();
  EXPECT_FALSE(balls->presented.empty());
}

TEST_F(Controller, PaymentsReachTheMenuTheEffectsAndTheSound) {
  auto* menu = fakes::Make<fakes::FakeMenuBar>("UI_Menu");
  auto* fx = fakes::Make<fakes::FakeEffects>("FxManager");
  auto* sound = fakes::Make<fakes::FakeGameSound>("SoundManager");
  auto* screens = fakes::Make<fakes::FakeScreenManager>("UIManager");
  gc->GetReward();
  EXPECT_EQ(fx->calls, std::vector<std::string>{"NormalGoldFxShow"});
  EXPECT_EQ(menu->calls, std::vector<std::string>{"UpdateGoldDynamicly"});
  gc->GetDoubleReward(true);
  EXPECT_EQ(screens->Count("ShowPopupDisabledOtherPanel"), 1) << "no button while the double pays";
  EXPECT_EQ(fx->Count("DoubleGoldFxShow"), 1);
  gc->GetMoneyItem();
  // Counted by name because the log still holds the calls of the earlier payments.
  EXPECT_EQ(menu->Count("UpdateGoldDelay"), 1);
  // The whole list is compared: the three payments together play this sound once and ask for no
  // other.
  EXPECT_EQ(sound->calls, std::vector<std::string>{"PlayGetGoldEffect"});
}
