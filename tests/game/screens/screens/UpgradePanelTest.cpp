/*
 * Tests the upgrade panel of a built game scene, from button states and page texts to purchases,
 * free upgrades by video and the panel's slide. Most tests set levels, gold and game state
 * directly, call UpdateUpgradeButtonState where the button must catch up, then press it and read
 * the result back from preferences and widgets. Game state, the offer index and video readiness
 * together decide what a press does. A free upgrade takes two steps: the press asks the host for a
 * video, and the level changes only when the host's report arrives in a later frame.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "InterfaceScene.h"
#include "content/ContentRegistry.h"
#include "content/balls/BallContent.h"
#include "content/interface/GameInterface.h"
#include "content/scenes/SceneParts.h"
#include "engine/core/EventStream.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITweens.h"
#include "game/ball/Ball.h"
#include "game/flow/GameController.h"
#include "game/host/Platform.h"
#include "game/progression/DataManager.h"
#include "game/progression/Economy.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/Label_Counter.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Menu.h"
#include "game/screens/UI_Upgrade.h"
#include "game/screens/UI_UpgradeItem.h"
#include "game/shared/UIController.h"
#include "tests/game/host/FakeHost.h"

using namespace engine;

namespace {

// The upgrade panel of the game scene, on a profile past the tutorials.
class UpgradePanelTest : public InterfaceScene {
 protected:
  void SetUp() override {
    InterfaceScene::SetUp();
    // The tutorials are marked as done before the scene is built, so the scene comes up with them
    // already behind it.
    SkipTutorials();
    Build();
  }
  void Open(int index) {
    panel->ChangePage(index);
    Frames(30);  // the page slides in
  }
};

// ---- The button's state, each row of the order in which it is decided ----

struct ButtonCase {
  const char* what;
  int level;
  int64_t gold;
  GameState state;
  bool offered;  // the free upgrade is on this page
  bool video;    // a rewarded video is ready
  // Expected:
  bool maxLabel;
  bool enabledLook;
  float priceAlpha;
  bool videoIcon;
  std::optional<bool> priceLabel;  // not looked at when unset
  bool collider;
};

// The first rule that applies wins: a level that cannot be raised, then a kick under way, then the
// free offer, then the price. So a kick turns off even an offered button, and an offer ignores the
// gold: it is enabled with 0 gold and a video, but disabled with 5000 gold and no video. At level
// 1 the price is 270, so 270 enables the button and 269 does not. In the last row 2147483646, one
// below INT_MAX, is still too little.
TEST_F(UpgradePanelTest, TheButtonStateFollowsItsOrder) {
  const ButtonCase cases[] = {
      {"at the last level", INT_MAX, 1LL << 40, GameState::Normal, false, true, true, false, 0.0f, false, {}, false},
      {"a damaged negative level cannot be raised",
       -3,
       5000,
       GameState::Normal,
       false,
       true,
       true,
       false,
       0.0f,
       false,
       {},
       false},
      {"a kick is under way", 1, 5000, GameState::Run, false, true, false, false, 1.0f, false, true, false},
      {"a kick is under way on the offered page", 1, 5000, GameState::Run, true, true, false, false, 1.0f, true, false,
       false},
      {"offered with a video ready", 1, 0, GameState::Normal, true, true, false, true, 1.0f, true, false, true},
      {"offered with no video", 1, 5000, GameState::Normal, true, false, false, false, 1.0f, true, false, false},
      {"offered while a tutorial step holds the game", 1, 5000, GameState::Guide, true, true, false, false, 1.0f, true,
       false, false},
      {"exactly the price", 1, 270, GameState::Normal, false, true, false, true, 1.0f, false, true, true},
      {"one gold short", 1, 269, GameState::Normal, false, true, false, false, 1.0f, false, true, false},
      {"negative gold", 1, -50, GameState::Normal, false, true, false, false, 1.0f, false, true, false},
      {"level 0 at its price", 0, 225, GameState::Normal, false, true, false, true, 1.0f, false, true, true},
      {"two billion: the capped price", 2000000000, 2147483646, GameState::Normal, false, true, false, false, 1.0f,
       false, true, false},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.what);
    // All inputs are written before the refresh below, because the checks read the widgets as that
    // one call leaves them. Every row sets each input again, so no row depends on the one before.
    PlayerPrefsManager::SetStength_Level(c.level);
    PlayerPrefsManager::SetGold(c.gold);
    GameController::gameState = c.state;
    // Index 0 puts the offer on the strength page under test; -1 means that no page has one.
    gc->curAdsUpgradeIndex = c.offered ? 0 : -1;
    VideoReady(c.video);
    panel->UpdateUpgradeButtonState();
    UI_UpgradeItem* page = Page(0);
    EXPECT_EQ(page->MaxLabel->gameObject().ActiveSelf(), c.maxLabel);
    EXPECT_EQ(page->BtnSp->SpriteName(), c.enabledLook ? "button_g01" : UI_UpgradeItem::DISABLED_SPRITE);
    EXPECT_EQ(page->ScaleAnimas->Enabled(), c.enabledLook) << "the button pulses exactly while it looks enabled";
    EXPECT_FLOAT_EQ(page->PriceWi->Alpha(), c.priceAlpha);
    EXPECT_EQ(page->VideoSp->gameObject().ActiveSelf(), c.videoIcon);
    // The rows for unraisable levels leave this unset: the price widget's alpha is 0 there, so the
    // label's own active flag has no visible effect.
    if (c.priceLabel) {
      EXPECT_EQ(page->PriceLabel->gameObject().ActiveSelf(), *c.priceLabel);
    }
    EXPECT_EQ(page->upgradeCollider->Enabled(), c.collider);
    // The tab's upgrade badge shows an enabled button, except where the free-upgrade badge stands.
    const bool badge = c.enabledLook && !(c.offered && c.video);
    EXPECT_EQ(panel->UpgradeSps[0]->gameObject().ActiveSelf(), badge);
    EXPECT_EQ(panel->reminderSp->gameObject().ActiveSelf(), c.offered && c.video);
  }
}

// The effect grows by 11% a level, so level 50 gives 550%. At two billion the product would be
// 22000000000, and the text shows INT_MAX instead. Large prices are cut to thousands: 2147483k is
// INT_MAX without its last three digits.
TEST_F(UpgradePanelTest, PagesShowLevelEffectAndPriceAsTheFormulasGive) {
  struct Text {
    int level;
    const char* levelText;
    const char* value;
    const char* price;
  };
  const Text cases[] = {
      {1, "Level 1", "11%", "~$ 270"},
      {4, "Level 4", "44%", "~$ 466"},
      {50, "Level 50", "550%", "~$ 2047k"},
      {0, "Level 0", "0%", "~$ 225"},
      {2000000000, "Level 2000000000", "2147483647%", "~$ 2147483k"},
  };
  for (const Text& c : cases) {
    PlayerPrefsManager::SetSpeed_Level(c.level);
    Page(1)->UpdateInfo();
    EXPECT_EQ(Page(1)->curlevelLabel->Text(), c.levelText);
    EXPECT_EQ(Page(1)->curValueLabel->Text(), c.value);
    EXPECT_EQ(Page(1)->PriceLabel->Text(), c.price);
  }
}

// ---- Tabs and pages ----

TEST_F(UpgradePanelTest, TheStrengthPageIsOpenAtStartAndTabsSwitchPages) {
  EXPECT_EQ(panel->curIndex, 0);
  EXPECT_TRUE(Page(0)->gameObject().ActiveSelf());
  EXPECT_FALSE(Page(1)->gameObject().ActiveSelf());
  Tap("powerTab");  // the open tab: nothing changes
  EXPECT_EQ(panel->curIndex, 0);
  Tap("speedTab");
  EXPECT_EQ(panel->curIndex, 1);
  // IsShow and the collider change at once, but the old page's object stays active until its slide
  // has ended. Code that needs to know which page is open must not go by the active flag alone.
  EXPECT_TRUE(Page(1)->IsShow);
  EXPECT_FALSE(Page(0)->IsShow);
  EXPECT_FALSE(Page(0)->upgradeCollider->Enabled()) << "a closing page's button takes no touch";
  Frames(30);
  EXPECT_FALSE(Page(0)->gameObject().ActiveSelf()) << "a page that slid shut leaves the screen";
  EXPECT_TRUE(Page(1)->gameObject().ActiveSelf());
  // Both taps count, the one on the tab that was already open included.
  EXPECT_EQ(sound->Count("PlayButtonEffect"), 2);
}

// The block sits in the tab's click path and not in ChangePage, so a direct call still switches
// pages in the Guide state.
TEST_F(UpgradePanelTest, TabsDoNotRespondWhileATutorialStepHoldsTheGame) {
  GameController::gameState = GameState::Guide;
  Tap("elasticityTab");
  EXPECT_EQ(panel->curIndex, 0);
  panel->ChangePage(2);  // the tutorial opens pages itself
  EXPECT_EQ(panel->curIndex, 2);
}

// Closing is tied to the open page: a request for page 1 while page 0 is open changes nothing.
// With no page open curIndex is -1, and HideAllPage also takes the upgrade badges off the tabs.
TEST_F(UpgradePanelTest, ClosingAndHidingPages) {
  panel->OnclickClosePage(1);  // not the open page
  EXPECT_EQ(panel->curIndex, 0);
  Page(0)->OnClickBackBtn();
  EXPECT_EQ(panel->curIndex, -1);
  EXPECT_FALSE(Page(0)->IsShow);
  Open(1);
  panel->HideAllPage();
  EXPECT_EQ(panel->curIndex, -1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Page(i)->IsShow) << i;
    EXPECT_FALSE(panel->UpgradeSps[i]->gameObject().ActiveSelf()) << i;
  }
}

// ---- Buying ----

TEST_F(UpgradePanelTest, APaidUpgradeTakesTheOldLevelsPriceAndShowsTheNext) {
  PlayerPrefsManager::SetGold(1000);
  // Kept from before the tap, since the purchase changes the counter and the check compares
  // against the old value.
  const int countdown = gc->FreeUpgradeTime;
  panel->UpdateUpgradeButtonState();
  int rolls = 0;
  // Counts how often the panel announces a gold change; one purchase must announce it once.
  panel->UpdateGoldInfo.Add([&rolls] { ++rolls; });
  // Emptied here so that the comparison below sees the purchase's own entry and nothing recorded
  // earlier.
  goldSources.clear();
  Tap("upgradeCollider");
  EXPECT_EQ(PlayerPrefsManager::Stength_Level(), 2);
  // Level 1 costs 270, so 1000 - 270 = 730. The label then shows 324, the price from level 2 to
  // level 3.
  EXPECT_EQ(PlayerPrefsManager::Gold(), 730);
  EXPECT_EQ(Page(0)->curlevelLabel->Text(), "Level 2");
  EXPECT_EQ(Page(0)->PriceLabel->Text(), "~$ 324");
  EXPECT_EQ(goldSources, std::vector<std::string>{"upgrade"});
  EXPECT_EQ(gc->FreeUpgradeTime, countdown - 1) << "every paid upgrade counts the free offer down";
  EXPECT_EQ(sound->Count("PlayUpgradeEffect"), 1);
  EXPECT_EQ(effects->Count("ShowUpgradeFireworks"), 1);
  EXPECT_EQ(rolls, 1);
  EXPECT_TRUE(manager->ui_Menu->gold_Counter->IsChangingValue()) << "the menu's counter rolls to the new gold";
  // 730 still buys level 3 (324); the badge follows.
  EXPECT_TRUE(Page(0)->upgradeCollider->Enabled());
  // One gold below the next price of 324, which is enough to take the badge away.
  PlayerPrefsManager::SetGold(323);
  panel->UpdateUpgradeButtonState();
  EXPECT_FALSE(panel->UpgradeSps[0]->gameObject().ActiveSelf());
}

// No frame runs between the two presses and the handler is called directly, past the collider. So
// the handler itself has to check gold and level again on each press. With 593 gold the first
// press leaves 323, one short of 324, and the second must change nothing.
TEST_F(UpgradePanelTest, ADoubleTapBuysOneLevelPerAffordablePrice) {
  struct DoubleTap {
    int64_t gold;
    int level;
    int64_t left;
  };
  // 270 + 324 = 594 buys two levels; a gold less buys one and the second tap does nothing.
  for (const DoubleTap& c : {DoubleTap{594, 3, 0}, DoubleTap{593, 2, 323}, DoubleTap{269, 1, 269}}) {
    PlayerPrefsManager::SetStength_Level(1);
    PlayerPrefsManager::SetGold(c.gold);
    panel->UpdateUpgradeButtonState();
    Page(0)->OnClickUpgradeBtn();
    Page(0)->OnClickUpgradeBtn();
    EXPECT_EQ(PlayerPrefsManager::Stength_Level(), c.level) << c.gold;
    EXPECT_EQ(PlayerPrefsManager::Gold(), c.left) << c.gold;
  }
}

// A key's value as another program reading the profile file sees it now.
std::string StoredText(const std::filesystem::path& file, const char* key) {
  sqlite3* db = nullptr;
  std::string value;
  // A separate read-only connection sees only what has been committed to the file, not values
  // still held in memory. A missing file, table or key gives an empty string, so the caller's
  // comparison fails instead of the helper.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
      // SQLITE_STATIC makes no copy of the key, so the pointer must stay valid until the statement
      // is finalized; it does, as the caller holds it for the whole call.
      sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(st) == SQLITE_ROW)
        if (const unsigned char* text = sqlite3_column_text(st, 0)) value = reinterpret_cast<const char*>(text);
    }
    // Also reached when the prepare failed; finalizing a null statement does nothing.
    sqlite3_finalize(st);
  }
  // Closed after a failed open too, because SQLite can hand back a handle that still has to be
  // released.
  sqlite3_close(db);
  return value;
}

TEST_F(UpgradePanelTest, GoldAndLevelReachTheProfileFileTogether) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "longshot-upgrade-profile";
  // A directory left by an interrupted run would bring its old gold and levels into this test.
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(PlayerPrefsManager::OpenProfile(dir));
  PlayerPrefsManager::SetGold(600);
  // Puts the starting gold of 600 in the file first. The 330 read below (600 - 270) must then have
  // been written by the purchase itself, as nothing here calls Save again.
  PlayerPrefs::Save();
  Page(0)->OnClickUpgradeBtn();
  // Another reader of the file sees both at once, before the frame ends.
  EXPECT_EQ(StoredText(dir / "profile.db", "GoldLong"), "330");
  EXPECT_EQ(StoredText(dir / "profile.db", "Stength_Level"), "2");
  PlayerPrefs::Close();  // forget the memory; read the file back
  ASSERT_TRUE(PlayerPrefsManager::OpenProfile(dir));
  EXPECT_EQ(PlayerPrefsManager::Gold(), 330);
  EXPECT_EQ(PlayerPrefsManager::Stength_Level(), 2);
  // The profile is closed before its directory is deleted, so the database is not in use at that
  // moment.
  PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}

// The handler is called directly, so its own checks are tested and not the disabled collider. The
// three presses cover a kick, a level at INT_MAX and a negative level; gold and levels must come
// out unchanged.
TEST_F(UpgradePanelTest, NothingIsBoughtDuringAKickOrAtTheLastLevel) {
  PlayerPrefsManager::SetGold(5000);
  GameController::gameState = GameState::Run;
  Page(0)->OnClickUpgradeBtn();
  GameController::gameState = GameState::Normal;
  PlayerPrefsManager::SetSpeed_Level(INT_MAX);
  Page(1)->OnClickUpgradeBtn();
  PlayerPrefsManager::SetElasticity_Level(-7);
  Page(2)->OnClickUpgradeBtn();
  EXPECT_EQ(PlayerPrefsManager::Gold(), 5000);
  EXPECT_EQ(PlayerPrefsManager::Stength_Level(), 1);
  EXPECT_EQ(PlayerPrefsManager::Speed_Level(), INT_MAX);
  EXPECT_EQ(PlayerPrefsManager::Elasticity_Level(), -7);
}

// Each property: its level key, the ball refreshed for bounciness, its mission's reminder.
TEST_F(UpgradePanelTest, EachLevelChangeCountsItsMission) {
  GameObject* ballObject = nullptr;
  {
    // The scope has to end before the frame below runs, so that the ball is complete when its
    // component is looked up.
    BuildScope scope;
    ballObject = content::BuildBall();
  }
  Frames(1);
  Ball* ball = ballObject->GetComponent<Ball>();
  ASSERT_TRUE(ball);
  struct Property {
    int index;
    // A pointer to the static getter lets one loop read a different level for each property.
    int (*level)();
    int mission;
  };
  const Property properties[] = {
      {UI_UpgradeItem::STRENGTH_INDEX, &PlayerPrefsManager::Stength_Level, GameDefine::UPGRADE_STRENGTH_TIMES},
      {UI_UpgradeItem::SPEED_INDEX, &PlayerPrefsManager::Speed_Level, GameDefine::UPGRADE_SPEED_TIMES},
      {UI_UpgradeItem::ELASTICITY_INDEX, &PlayerPrefsManager::Elasticity_Level, GameDefine::UPGRADE_BOUNCINES_TIMES},
  };
  for (const Property& p : properties) {
    SCOPED_TRACE(p.index);
    int reminders = 0;
    // The callback holds a reference to this round's counter. It is removed at the end of the
    // round, since a later reminder would otherwise write to a variable that is gone.
    const int id = missions->onMissionReminder.Add([&reminders](bool on) { reminders += on ? 1 : 0; });
    // The first tier's target is level 5: level 3 → 4 is not enough, 4 → 5 is.
    UI_UpgradeItem::SetPropertyLevel(p.index, 4);
    EXPECT_EQ(reminders, 0);
    // The mission holds the level reached, not the number of upgrades: one change to level 4 gives
    // 4.
    EXPECT_EQ(missions->GetMissionValue(p.mission), 4);
    UI_UpgradeItem::SetPropertyLevel(p.index, 5);
    EXPECT_EQ(p.level(), 5);
    EXPECT_EQ(reminders, 1);
    UI_UpgradeItem::SetPropertyLevel(p.index, 0);  // ignored
    EXPECT_EQ(p.level(), 5);
    missions->onMissionReminder.Remove(id);
  }
  // Bounciness is the last property in the table, so the ball made above has received level 5 by
  // now, without being built again.
  EXPECT_FLOAT_EQ(ball->BounCiness_Start, Economy::GetElastic(5)) << "the ball bounces with the new level at once";
  UI_UpgradeItem::SetPropertyLevel(UI_UpgradeItem::GOLD_INDEX, 3);
  EXPECT_EQ(PlayerPrefsManager::Gold_Level(), 3);
  // The gold property has a stored level like the others, but this lookup gives no price for it.
  EXPECT_EQ(UI_UpgradeItem::GetUpgradeGold(UI_UpgradeItem::GOLD_INDEX, 3), 0);
}

// The callback is used up by the first press, so the second press of a round does not run it
// again. In the free round no video result is posted and no frame runs, so it fires on the press
// and does not wait for the level.
TEST_F(UpgradePanelTest, TheTutorialsEndRunsOnceAtTheNextUpgrade) {
  for (bool free : {false, true}) {
    SCOPED_TRACE(free ? "free" : "paid");
    int ended = 0;
    panel->SetOnGuideFinished([&ended] { ++ended; });
    PlayerPrefsManager::SetGold(5000);
    gc->curAdsUpgradeIndex = free ? 0 : -1;
    VideoReady(free);
    panel->UpdateUpgradeButtonState();
    Page(0)->OnClickUpgradeBtn();
    Page(0)->OnClickUpgradeBtn();
    EXPECT_EQ(ended, 1);
  }
}

// ---- The free upgrade ----

class FreeUpgrade : public UpgradePanelTest {
 protected:
  // Leaves each test below with a video already requested and its result still open. With 50 gold
  // no paid level is within reach, so a level gained can only come from the offer.
  void SetUp() override {
    UpgradePanelTest::SetUp();
    PlayerPrefsManager::SetGold(50);  // too little for any paid level
    VideoReady(true);
    gc->SetAdsUpgrade();
    ASSERT_EQ(gc->CurAdsUpgradeIndex(), 0) << "equal levels offer strength";
    ASSERT_TRUE(Page(0)->upgradeCollider->Enabled());
    goldSources.clear();
    Tap("upgradeCollider");
  }
  // Counts the video requests the fake host has recorded, including the one made in SetUp.
  int Asked() const { return static_cast<int>(host->CallsOf("internalShowVideoAds").size()); }
};

TEST_F(FreeUpgrade, AWatchedVideoGivesTheLevelForNothing) {
  EXPECT_EQ(Asked(), 1);
  EXPECT_EQ(PlayerPrefsManager::Stength_Level(), 1) << "the level waits for the video";
  host->Post("VideoAdsClosedCallBack", "fake");
  // The host's message is handled while frames run, so the level is not checked before them.
  Frames(2);
  EXPECT_EQ(PlayerPrefsManager::Stength_Level(), 2);
  EXPECT_EQ(PlayerPrefsManager::Gold(), 50);
  EXPECT_EQ(gc->CurAdsUpgradeIndex(), -1);
  EXPECT_FALSE(panel->reminderSp->gameObject().ActiveSelf());
  EXPECT_FALSE(Page(0)->VideoSp->gameObject().ActiveSelf());
  EXPECT_EQ(effects->Count("ShowFireworks"), 1);
  EXPECT_EQ(sound->Count("PlayUpgradeEffect"), 1);
  EXPECT_TRUE(goldSources.empty());
  // A second report of the same video gives nothing more.
  panel->OnVideoAdsDone(true);
  EXPECT_EQ(PlayerPrefsManager::Stength_Level(), 2);
}

// Skipping leaves the offer on the same page, so curAdsUpgradeIndex stays 0 and the button can be
// pressed again without a new offer.
TEST_F(FreeUpgrade, ASkippedVideoGivesNothingAndKeepsTheOffer) {
  host->Post("VideoAdsSkipCallBack", "fake");
  Frames(2);
  EXPECT_EQ(PlayerPrefsManager::Stength_Level(), 1);
  EXPECT_EQ(gc->CurAdsUpgradeIndex(), 0);
  EXPECT_TRUE(Page(0)->VideoSp->gameObject().ActiveSelf());
  EXPECT_TRUE(Page(0)->upgradeCollider->Enabled()) << "another video is ready: the offer can be taken";
  EXPECT_EQ(gc->FreeUpgradeTime, GameController::MaxUpgradeTimes) << "the countdown restarted at the request";
}

TEST_F(FreeUpgrade, AFailedVideoGivesNothingAndGreysTheOfferUntilAVideoIsReady) {
  VideoReady(false);  // none to show: the host reports a failure at once
  host->Post("VideoAdsSkipCallBack", "fake");
  Frames(2);
  EXPECT_EQ(PlayerPrefsManager::Stength_Level(), 1);
  EXPECT_EQ(gc->CurAdsUpgradeIndex(), 0);
  EXPECT_FALSE(Page(0)->upgradeCollider->Enabled());
  EXPECT_EQ(Page(0)->BtnSp->SpriteName(), UI_UpgradeItem::DISABLED_SPRITE);
  EXPECT_FALSE(panel->reminderSp->gameObject().ActiveSelf());
  VideoReady(true);
  // The ready report makes the panel refresh its button and reminder; the test makes no refresh
  // call of its own.
  host->Post("VideoAdsReadyCallBack");
  Frames(2);
  EXPECT_TRUE(Page(0)->upgradeCollider->Enabled());
  EXPECT_TRUE(panel->reminderSp->gameObject().ActiveSelf());
}

// A video's result counts for the page that is open when it arrives. HideAllPage has set curIndex
// to -1, so even a fully watched video has no page to upgrade.
TEST_F(FreeUpgrade, AVideoEndingAfterThePageClosedUpgradesNothing) {
  panel->HideAllPage();
  host->Post("VideoAdsClosedCallBack", "fake");
  Frames(2);
  EXPECT_EQ(PlayerPrefsManager::Stength_Level(), 1);
}

TEST_F(FreeUpgrade, DuringAKickTheOfferedButtonIsOffAndKeepsItsVideoIcon) {
  // Ends the request from SetUp first, so that the kick is what blocks the next press and not a
  // video still pending. Asked() staying at 1 shows that the press sent no second request.
  host->Post("VideoAdsSkipCallBack", "fake");
  Frames(2);
  GameController::gameState = GameState::Run;
  panel->UpdateUpgradeButtonState();
  Page(0)->OnClickUpgradeBtn();
  EXPECT_EQ(Asked(), 1);
  EXPECT_TRUE(Page(0)->VideoSp->gameObject().ActiveSelf());
  EXPECT_FALSE(Page(0)->upgradeCollider->Enabled());
}

// ---- The slide ----

TEST_F(UpgradePanelTest, ThePanelSlidesOutForAKickAndBackAtTheReset) {
  Transform& slide = panel->posTween->transform();
  // A copy taken before the slide starts, since the transform itself moves during the test.
  const Vec3 home = slide.LocalPosition();
  panel->SetPanelHide();
  // Gives the tween time to finish; both ends of the slide are checked only after it has come to
  // rest.
  Frames(30);
  EXPECT_LT(slide.LocalPosition().y, home.y - 200.0f);
  EXPECT_FALSE(panel->IsPanelShown());
  gc->GameReset(false);  // the screen manager's part of the reset slides it back
  Frames(30);
  EXPECT_NEAR(slide.LocalPosition().y, home.y, 0.01f);
  EXPECT_TRUE(panel->IsPanelShown());
}

}  // namespace
