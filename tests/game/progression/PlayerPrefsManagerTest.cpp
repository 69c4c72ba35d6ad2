/*
 * Checks what the player's profile stores, reads back and announces through PlayerPrefsManager,
 * and how profiles with old, damaged or extreme contents are taken over. The early tests use the
 * fixture's in-memory store: they seed raw keys through PlayerPrefs, call the manager, then
 * compare its answers with the stored keys, the hooks it raised and the events the fixture
 * collected. The later ones call OpenProfile on a private folder and look at profile.db through a
 * separate SQLite connection. Order matters there: the file is prepared before the open, log
 * capture starts before the lines it has to count, and changed values need a Save or Close before
 * the file is queried.
 */
#include <cstdlib>
#include <fstream>

#include "ProfileFixture.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

using engine::PlayerPrefs;
using PPM = PlayerPrefsManager;

namespace {

using PlayerPrefsManagerTest = ProfileTest;

TEST_F(PlayerPrefsManagerTest, FreshProfileReadsItsDefaultsAfterTheFirstRunSetUp) {
  // The set-up has to come before the table, because the rows call the getters while the array is
  // being built. Without it there would be no starting gold of 300 and no HasInit flag to read.
  PPM::InitatePlayerPrefs();
  const struct {
    const char* what;
    // One wide type serves every row, so flags are compared as 0 or 1 next to 64-bit gold.
    // All_Level is 3 because it adds strength, speed and elasticity at 1 each; Gold_Level is also
    // 1 but is not part of the sum.
    int64_t value, expected;
  } cases[] = {
      {"Gold", PPM::Gold(), 300},
      {"Stength_Level", PPM::Stength_Level(), 1},
      {"Speed_Level", PPM::Speed_Level(), 1},
      {"Elasticity_Level", PPM::Elasticity_Level(), 1},
      {"Gold_Level", PPM::Gold_Level(), 1},
      {"All_Level", PPM::All_Level(), 3},
      {"CurBall", PPM::CurBall(), 1},
      {"GetBallMaxID", PPM::GetBallMaxID(), 1},
      {"CharacterState 1", PPM::GetCharacterState("1"), 2},
      {"CharacterState 2", PPM::GetCharacterState("2"), 0},
      {"IsNewArrow 0", PPM::IsNewArrow(0), false},
      {"IsNewArrow 1", PPM::IsNewArrow(1), true},
      {"GetRateCount", PPM::GetRateCount(), 15},
      {"CurFreeUpgradeTime", PPM::CurFreeUpgradeTime(), 11},
      {"CurCharacter", PPM::GetCurCharacter(), 0},
      {"CurArrow", PPM::GetCurArrow(), 0},
      {"MaxDistance", PPM::MaxDistance(), 0},
      {"LastOfflineTime", PPM::LastOfflineTime(), 0},
      {"BonusCount", PPM::BonusCount(), -1},
      {"BonusTime", PPM::BonusTime(), 0},
      {"TargetMissionValue", PPM::GetTargetMissionVlue(), 0},
      {"Guide_Swing", PPM::Guide_Swing(), true},
      {"Guide_Click_Reward", PPM::Guide_Click_Reward(), true},
      {"Guide_Upgrade", PPM::Guide_Upgrade(), true},
      {"IsNotificationOn", PPM::IsNotificationOn(), true},
      {"IsBGMOn", PPM::IsBGMOn(), true},
      {"IsSounEffectOn", PPM::IsSounEffectOn(), true},
      {"HasRate", PPM::HasRate(), false},
      {"HasInit", PPM::HasInit(), true},
      {"CheckIsNewUser", PPM::CheckIsNewUser(), true},
      {"HasLastBallClick", PPM::HasLastBallClick(), false},
      {"IsFirstPlay", PPM::IsFirstPlay(), true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.what;
  EXPECT_EQ(PPM::GetMaxDistancePos(), engine::Vec3(0, 0, 0));
}

// The second call must find the profile already set up. If it ran again, the 50 left after
// spending would jump back to 300 and a third gold event would appear.
TEST_F(PlayerPrefsManagerTest, FirstRunSetUpRunsOncePerProfile) {
  PPM::InitatePlayerPrefs();
  PPM::SetGold(50, "upgrade");
  PPM::InitatePlayerPrefs();
  EXPECT_EQ(PPM::Gold(), 50);
  // The set-up's gold shows on the event stream like any other change.
  auto gold = EventsOf("gold");
  // An ASSERT, because the lines below index both entries. The first is 0 to 300, the second 300
  // to 50, which gives the delta of -250.
  ASSERT_EQ(gold.size(), 2u);
  EXPECT_EQ(gold[0]["delta"], 300);
  EXPECT_EQ(gold[0]["source"], "init");
  EXPECT_EQ(gold[1]["delta"], -250);
  EXPECT_EQ(gold[1]["balance"], 50);
}

TEST_F(PlayerPrefsManagerTest, OldIntGoldMovesToTheTextKeyOnFirstRead) {
  // Only the old int key exists here, so the first Gold() call has to find it, return 1234 and
  // write the same number as text under GoldLong.
  PlayerPrefs::SetInt("Gold", 1234);
  EXPECT_EQ(PPM::Gold(), 1234);
  EXPECT_EQ(PlayerPrefs::GetString("GoldLong"), "1234");
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 1234);  // left in place
  PPM::SetGold(5000000000LL, "kick");            // beyond 32 bits
  EXPECT_EQ(PPM::Gold(), 5000000000LL);
  EXPECT_TRUE(EventsOf("gold").size() == 1);  // the migration is not a change of gold
}

// The flags are counted upwards from ball 1 until the first one that is not set: 1 and 2 are set,
// 3 is 0, so the answer is 2 although ball 4 is flagged. The result is stored under HasBallMaxID,
// and GetHasBall then answers by comparing with that number.
TEST_F(PlayerPrefsManagerTest, LegacyBallFlagsGiveTheHighestBall) {
  PlayerPrefs::SetInt("HasBall_1", 1);
  PlayerPrefs::SetInt("HasBall_2", 1);
  PlayerPrefs::SetInt("HasBall_3", 0);
  PlayerPrefs::SetInt("HasBall_4", 1);  // after a gap: not counted
  EXPECT_EQ(PPM::GetBallMaxID(), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("HasBallMaxID"), 2);
  EXPECT_TRUE(PPM::GetHasBall(2));
  EXPECT_FALSE(PPM::GetHasBall(3));
}

// SetHasBall must take over the old flags before it compares. With flags 1 to 6 and no stored
// maximum, treating the maximum as 0 would store 3, lose balls 4 to 6 and announce wins the player
// had long ago. Only the later step from 6 to 7 is a first win.
TEST_F(PlayerPrefsManagerTest, RaisingTheHighestBallKeepsLegacyBalls) {
  for (int n = 1; n <= 6; ++n) PlayerPrefs::SetInt("HasBall_" + std::to_string(n), 1);
  std::vector<int> wins;
  PPM::onBallFirstWin.Add([&](int id) { wins.push_back(id); });
  PPM::SetHasBall(3, true);  // nothing has read the highest ball yet
  EXPECT_EQ(PPM::GetBallMaxID(), 6);
  PPM::SetHasBall(7, true);
  EXPECT_EQ(PPM::GetBallMaxID(), 7);
  EXPECT_EQ(wins, std::vector<int>{7});
}

// HasInit is missing here just as on an empty profile, so the set-up cannot take its absence to
// mean there is no progress. It has to move the old gold and ball flags first and give the
// starting 300 gold and ball 1 only where nothing was found. The move sends no gold event, and the
// profile still counts as a new user's.
TEST_F(PlayerPrefsManagerTest, FirstRunSetUpKeepsAnEarlierVersionsProgress) {
  PlayerPrefs::SetInt("Gold", 1234);
  PlayerPrefs::SetInt("HasBall_1", 1);
  PlayerPrefs::SetInt("HasBall_2", 1);
  PPM::InitatePlayerPrefs();
  EXPECT_EQ(PlayerPrefs::GetString("GoldLong"), "1234");
  EXPECT_EQ(PlayerPrefs::GetInt("HasBallMaxID"), 2);
  EXPECT_EQ(PPM::Gold(), 1234);
  EXPECT_EQ(PPM::GetBallMaxID(), 2);
  EXPECT_TRUE(PPM::CheckIsNewUser());
  EXPECT_TRUE(EventsOf("gold").empty());
}

// A zero is written even when no flag exists. The default of -1 in the last check tells a stored 0
// from a missing key.
TEST_F(PlayerPrefsManagerTest, NoLegacyFlagsStoresZero) {
  EXPECT_EQ(PPM::GetBallMaxID(), 0);
  EXPECT_TRUE(PlayerPrefs::HasKey("HasBallMaxID"));
  EXPECT_EQ(PlayerPrefs::GetInt("HasBallMaxID", -1), 0);
}

// Wins and unlock events follow different rules. Going from 0 to 1 raises no win but sends one
// unlock event, while 0 to 3 raises wins for 1, 2 and 3 and sends three events. A target at or
// below the maximum, such as 5 to 4, changes nothing and sends nothing.
TEST_F(PlayerPrefsManagerTest, RaisingTheHighestBallSendsFirstWinsForEachNewBall) {
  std::vector<int> wins;
  PPM::onBallFirstWin.Add([&](int id) { wins.push_back(id); });
  const struct {
    int from, to;
    std::vector<int> wins;
    int stored;
  } cases[] = {
      {0, 1, {}, 1}, {1, 4, {2, 3, 4}, 4}, {0, 3, {1, 2, 3}, 3}, {2, 5, {3, 4, 5}, 5}, {5, 4, {}, 5}, {5, 5, {}, 5},
  };
  for (const auto& c : cases) {
    // The starting maximum is written straight to the store, which raises no hooks. The hook added
    // above stays for the whole test, so both lists are emptied before each case.
    PlayerPrefs::SetInt("HasBallMaxID", c.from);
    wins.clear();
    events.clear();
    PPM::SetHasBall(c.to, true);
    EXPECT_EQ(wins, c.wins) << c.from << " -> " << c.to;
    EXPECT_EQ(PPM::GetBallMaxID(), c.stored) << c.from << " -> " << c.to;
    EXPECT_EQ(EventsOf("unlock").size(), static_cast<std::size_t>(std::max(0, c.to - c.from)));
  }
}

// A stored number other than 1 reads as false even when the default is true: the default is for a
// missing key, not for an odd value.
TEST_F(PlayerPrefsManagerTest, BooleansReadTrueOnlyForOne) {
  const struct {
    int stored;
    bool readsWithDefaultFalse, readsWithDefaultTrue;
  } cases[] = {{1, true, true}, {0, false, false}, {2, false, false}, {-1, false, false}};
  for (const auto& c : cases) {
    PlayerPrefs::SetInt("flag", c.stored);
    EXPECT_EQ(PPM::GetBool("flag", false), c.readsWithDefaultFalse) << c.stored;
    EXPECT_EQ(PPM::GetBool("flag", true), c.readsWithDefaultTrue) << c.stored;
  }
  PlayerPrefs::SetInt("IsBGMOn", 2);
  EXPECT_FALSE(PPM::IsBGMOn());
}

// SetTargetMissionValue adds to the total rather than replacing it. Adding 2147483647 to 2 would
// overflow an int, so the sum has to stop at the maximum instead of turning negative.
TEST_F(PlayerPrefsManagerTest, StarTotalAddsUp) {
  PPM::SetTargetMissionValue(1);
  PPM::SetTargetMissionValue(1);
  EXPECT_EQ(PPM::GetTargetMissionVlue(), 2);
  PPM::SetTargetMissionValue(2147483647);
  EXPECT_EQ(PPM::GetTargetMissionVlue(), 2147483647);  // saturates
}

TEST_F(PlayerPrefsManagerTest, OnlyGoldGainsFeedTheCoinMission) {
  int raised = 0;
  PPM::onGoldIncreased.Add([&] { ++raised; });
  PPM::SetGold(100, "kick");
  // The counter restarts after the opening balance, but the event list does not. It ends with four
  // entries, +100, +50, -30 and +30, which is why the checks below use indexes 2 and 3.
  raised = 0;
  PPM::SetGold(150, "kick");
  EXPECT_EQ(raised, 1);
  PPM::SetGold(120, "upgrade");
  EXPECT_EQ(raised, 1);
  PPM::AddGold(30, "pickup");
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(PPM::Gold(), 150);
  auto gold = EventsOf("gold");
  ASSERT_EQ(gold.size(), 4u);
  EXPECT_EQ(gold[2]["delta"], -30);
  EXPECT_EQ(gold[2]["source"], "upgrade");
  EXPECT_EQ(gold[3]["delta"], 30);
  EXPECT_EQ(gold[3]["balance"], 150);
  EXPECT_EQ(gold[3]["source"], "pickup");
  PPM::SetGold(150, "kick");  // no change, no event
  EXPECT_EQ(EventsOf("gold").size(), 4u);
}

// The whole text has to be a number in the 64-bit range. A trailing letter, a leading space or a
// value one past INT64_MAX gives the caller's default of 7, not a partly parsed or clamped result.
TEST_F(PlayerPrefsManagerTest, LongKeysThatAreNotNumbersReadAsDefaultAndLogOnce) {
  const struct {
    const char* text;
    int64_t expected;
  } cases[] = {{"", 7},
               {"12", 12},
               {"-5", -5},
               {"9223372036854775807", INT64_MAX},
               {"abc", 7},
               {"12abc", 7},
               {"9223372036854775808", 7},
               {" 1", 7}};
  for (const auto& c : cases) {
    PlayerPrefs::SetString("LongKey", c.text);
    EXPECT_EQ(PPM::GetLong("LongKey", 7), c.expected) << '"' << c.text << '"';
  }
  // Capture starts after the table, so only the two reads of the bad time are seen. The second
  // returns the default again without another log line, which keeps a value that is read often
  // from flooding the log.
  engine::LogCapture log;
  PlayerPrefs::SetString("LastOfflineTime", "garbage");
  EXPECT_EQ(PPM::LastOfflineTime(), 0);
  EXPECT_EQ(PPM::LastOfflineTime(), 0);
  EXPECT_EQ(log.Count("LastOfflineTime"), 1);
}

// Bit n of the mask means skin n has been seen, and the mask starts at 1, so skin 0 is never new.
// Marking skin 1 gives 1 | 2 = 3. IsHaveNewArrow looks only at unlocked skins: at ball 4, skin 2
// does not count yet, and at ball 5 its clear bit makes it new.
TEST_F(PlayerPrefsManagerTest, ArrowMaskMarksSkinsSeen) {
  PlayerPrefs::SetInt("HasBallMaxID", 4);  // arrows 0 (ball 0) and 1 (ball 3) are unlocked
  EXPECT_TRUE(PPM::IsHaveNewArrow());
  PPM::SetArrowValue(1);
  EXPECT_FALSE(PPM::IsNewArrow(1));
  EXPECT_EQ(PPM::GetArrowValue(), 3);
  EXPECT_FALSE(PPM::IsHaveNewArrow());
  PPM::SetArrowValue(1);  // already set
  EXPECT_EQ(PPM::GetArrowValue(), 3);
  PlayerPrefs::SetInt("HasBallMaxID", 5);
  EXPECT_TRUE(PPM::IsHaveNewArrow());  // arrow 2 unlocks at ball 5
  EXPECT_FALSE(PPM::IsNewArrow(40));   // out of range: not new, and no crash
}

TEST_F(PlayerPrefsManagerTest, SettingAnArrowKeepsSkinsSeenEarlier) {
  // Even when nothing read the mask first, the stored bits survive.
  PlayerPrefs::SetInt("ArrowValue", 9);
  // The new bit has to be merged into the stored mask, not into a default: 9 is bits 0 and 3, and
  // adding bit 1 gives 11. Starting from the default of 1 would give 3 and show skin 3 as new
  // again.
  PPM::SetArrowValue(1);
  EXPECT_EQ(PlayerPrefs::GetInt("ArrowValue"), 11);
}

// The hook belongs to the change that ends the tutorial, so storing true must leave it silent.
TEST_F(PlayerPrefsManagerTest, EndingTheUpgradeTutorialRaisesItsSeam) {
  int raised = 0;
  PPM::onUpgradeGuideDone.Add([&] { ++raised; });
  PPM::SetGuide_Upgrade(true);
  EXPECT_EQ(raised, 0);
  PPM::SetGuide_Upgrade(false);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(PPM::Guide_Upgrade());
}

TEST_F(PlayerPrefsManagerTest, FirstPlayFlagCanOnlyBeCleared) {
  // The argument is ignored: passing true still stores 0. The -1 default below proves that the 0
  // was really written.
  PPM::SetIsFirstPlay(true);
  EXPECT_FALSE(PPM::IsFirstPlay());
  EXPECT_EQ(PlayerPrefs::GetInt("firstplay", -1), 0);
}

// These key names are the format of saved profiles, odd spellings included. Renaming one would
// make existing players' values read as defaults.
TEST_F(PlayerPrefsManagerTest, AccessorsUseTheirKeys) {
  PPM::SetStength_Level(3);
  PPM::SetSpeed_Level(4);
  PPM::SetElasticity_Level(5);
  PPM::SetMaxDistance(1200);
  PPM::SetMaxDistanceX(-3.5f);
  PPM::SetMaxDistanceY(0.25f);
  PPM::SetCharacterState("3", 1);
  PPM::SetMissionValue(10, 77);
  PPM::SetMissionState(10, 2);
  PPM::SetLastOfflineTime(1700000000123LL);
  PPM::SetHasLastBallClick(true);
  const struct {
    const char* key;
    int value;
  } ints[] = {{"Stength_Level", 3},   {"Speed_Level", 4},     {"Elasticity_Level", 5}, {"MaxDistance", 1200},
              {"CharacterState3", 1}, {"missionvalue10", 77}, {"missionstate10", 2},   {"HasLastBall70", 1}};
  for (const auto& c : ints) EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.value) << c.key;
  EXPECT_EQ(PlayerPrefs::GetString("LastOfflineTime"), "1700000000123");
  // 3 + 4 + 5 = 12. The position below takes x and y from their own keys and uses the whole-number
  // distance of 1200 as z.
  EXPECT_EQ(PPM::All_Level(), 12);
  EXPECT_EQ(PPM::GetMaxDistancePos(), engine::Vec3(-3.5f, 0.25f, 1200.0f));
}

// The first-run set-up on a real profile file, read back with the SQLite API.
TEST_F(PlayerPrefsManagerTest, FirstRunOnAFreshProfileFile) {
  ASSERT_TRUE(PPM::OpenProfile(dir));
  PPM::InitatePlayerPrefs();
  const auto file = dir / "profile.db";
  // The profile is still open and no Save or Close was called, so the set-up's values must already
  // be in the file. The type column is the store's own label, while typeof shows how SQLite holds
  // the value: gold is text, the others are integers.
  EXPECT_EQ(Query(file,
                  "SELECT key, type, typeof(value), value FROM prefs WHERE key IN "
                  "('HasInit','IsNewUser','GoldLong','HasBallMaxID') ORDER BY key"),
            (std::vector<std::string>{"GoldLong|string|text|300", "HasBallMaxID|int|integer|1", "HasInit|int|integer|1",
                                      "IsNewUser|int|integer|1"}));
}

// A profile of an earlier version: int gold and per-ball flags.
TEST_F(PlayerPrefsManagerTest, EarlierVersionProfileIsMovedToTheNewKeys) {
  const auto file = dir / "profile.db";
  // Query creates the file when it is missing, so this builds an old profile before the game's
  // store touches it. The table must match the layout the store expects.
  Query(file,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
        "('int','float','string')), value NOT NULL);"
        "INSERT INTO prefs VALUES('Gold','int',1234),('HasBall_1','int',1),('HasBall_2','int',1)");
  ASSERT_TRUE(PPM::OpenProfile(dir));
  PPM::InitatePlayerPrefs();  // as the game does on start: the old progress is kept
  EXPECT_EQ(PPM::Gold(), 1234);
  EXPECT_EQ(PPM::GetBallMaxID(), 2);
  EXPECT_TRUE(PPM::HasInit());
  // Closing first means that the query sees the finished profile, with gold moved to text and the
  // two ball flags turned into one maximum.
  PlayerPrefs::Close();
  EXPECT_EQ(Query(file,
                  "SELECT key, typeof(value), value FROM prefs WHERE key IN ('GoldLong','HasBallMaxID') "
                  "ORDER BY key"),
            (std::vector<std::string>{"GoldLong|text|1234", "HasBallMaxID|integer|2"}));
}

TEST_F(PlayerPrefsManagerTest, GarbageProfileIsMovedAsideAndTheGameStartsFresh) {
  const auto file = dir / "profile.db";
  // 4096 equal bytes carry no SQLite header, so the file cannot be opened as a database. The
  // temporary stream closes at the end of this statement, so the bytes are on disk before the
  // open.
  std::ofstream(file, std::ios::binary) << std::string(4096, '\x7f');
  engine::LogCapture log;
  ASSERT_TRUE(PPM::OpenProfile(dir));
  EXPECT_TRUE(log.Contains("moved it to"));
  PPM::InitatePlayerPrefs();
  EXPECT_EQ(PPM::Gold(), 300);
  // Exactly one renamed file must remain: the damaged profile is kept under a new name rather than
  // deleted, and the fresh one takes its place.
  int moved = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("profile.db.corrupt-")) ++moved;
  EXPECT_EQ(moved, 1);
}

// Hand-edited numbers used as stored paid negative gold (a strength of 1e9) or stopped the game
// on an overflow; the profile's open reads each into its range, once, with a log line for each
// value it changed, and leaves honest values alone.
TEST_F(PlayerPrefsManagerTest, StoredNumbersAreReadIntoTheirRangesWhenTheProfileOpens) {
  const auto file = dir / "profile.db";
  const struct {
    const char* key;
    const char* type;
    // Pasted into the SQL as it stands, so text values bring their own quotes and numbers have
    // none.
    const char* stored;
    const char* read;  // as text, after the open
    // Rows that leave this out expect a corrected value and one log line; the honest rows at the
    // end set it to false.
    bool changed = true;
  } cases[] = {
      {"Stength_Level", "int", "1000000000", "1000"},
      {"Speed_Level", "int", "-100", "1"},
      {"Elasticity_Level", "int", "0", "1"},
      {"Gold_Level", "int", "-2147483648", "1"},
      {"GoldLong", "string", "'-5'", "0"},
      {"Gold", "int", "-7", "0"},
      {"MaxDistance", "int", "2147483647", "10000000"},
      {"MaxDistanceX", "float", "-1e30", "-10000000"},
      {"HasBallMaxID", "int", "2147483647", "1000"},
      {"CurrentArrow", "int", "99", "0"},  // a choice outside its list reads as the first
      {"CurCharacter", "int", "-4", "0"},
      {"CharacterState3", "int", "7", "0"},  // locked, not owned
      {"ArrowValue", "int", "-1", "1"},
      {"missionvalue4", "int", "-3", "0"},
      {"missionstate4", "int", "1000", "4"},  // the mission of kind 4 has four stages
      {"TargetMissionValue", "int", "-1", "0"},
      {"CurFreeUpgradeTime", "int", "-2147483648", "-1000000000"},
      {"RateCount", "int", "2147483647", "15"},
      {"LastOfflineTime", "string", "'-9223372036854775808'", "0"},
      {"BonusTime", "string", "'9223372036854775807'", "315537897599"},
      {"BonusCount", "int", "-9", "-1"},
      // Honest values stay as they are, without a word.
      {"CharacterState2", "int", "1", "1", false},
      {"MaxDistanceY", "float", "0.5", "0.5", false},
      {"missionvalue7", "int", "12345", "12345", false},
      {"CurBall", "int", "3", "3", false},
  };
  std::string sql(
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
      "('int','float','string')), value NOT NULL);"
      "INSERT INTO prefs VALUES('HasInit','int',1);");
  for (const auto& c : cases)
    sql += std::string("INSERT INTO prefs VALUES('") + c.key + "','" + c.type + "'," + c.stored + ");";
  Query(file, sql);
  engine::LogCapture log;
  ASSERT_TRUE(PPM::OpenProfile(dir));
  for (const auto& c : cases) {
    // Each type needs its own getter. fmt prints the shortest form of a float, so 0.5 stays "0.5",
    // where std::to_string would give "0.500000".
    std::string read = std::string(c.type) == "string"  ? PlayerPrefs::GetString(c.key)
                       : std::string(c.type) == "float" ? fmt::format("{}", PlayerPrefs::GetFloat(c.key))
                                                        : std::to_string(PlayerPrefs::GetInt(c.key));
    EXPECT_EQ(read, c.read) << c.key;
    // The quotes around the key keep "Gold" from also matching the line for GoldLong, and
    // MaxDistance from matching MaxDistanceX.
    EXPECT_EQ(log.Count(std::string("profile key \"") + c.key + "\" held "), c.changed ? 1 : 0) << c.key;
  }
  // One line for each of the 21 changed rows, so nothing else was logged during the open. The
  // level sum below is 1000 + 1 + 1.
  EXPECT_EQ(log.Lines().size(), 21u);
  EXPECT_TRUE(Files("profile.db.unreadable-").empty());  // all of them could be read
  EXPECT_EQ(PPM::All_Level(), 1002);
  // The changes are values like any other: written by the next save.
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE key='Stength_Level'"), std::vector<std::string>{"1000"});

  // The ball in play is one of the table's (70) and one of those unlocked.
  for (auto [highest, expected] : {std::pair{5, 5}, std::pair{500, 70}}) {
    // SetInt stores these numbers as given; the limits are applied when a profile opens, hence the
    // close and reopen. With 5 unlocked the ball in play becomes 5. With 500, which is within the
    // allowed maximum of 1000, the table's 70 balls are the tighter limit.
    PlayerPrefs::SetInt("HasBallMaxID", highest);
    PlayerPrefs::SetInt("CurBall", 2147483647);
    PlayerPrefs::Close();
    ASSERT_TRUE(PPM::OpenProfile(dir));
    EXPECT_EQ(PPM::CurBall(), expected) << highest;
  }
}

// A value that cannot be read at all reads as its default and is overwritten at the next save;
// the profile as it was is kept first, once.
TEST_F(PlayerPrefsManagerTest, UnreadableValuesAreKeptInACopyBeforeTheyReadAsDefault) {
  const auto file = dir / "profile.db";
  const struct {
    const char* name;
    // The second text has 20 digits and is above INT64_MAX, which has 19. The last one is
    // 52,428,800 sevens and an x, so its size tests the copy and the log as well.
    std::string value;  // of GoldLong
  } cases[] = {
      {"letters", "abc"},
      {"20 digits", "99999999999999999999"},
      {"50 MB of text", std::string(50 << 20, '7') + "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's profile must be closed before its files are removed, and a copy left
    // behind would break the check for exactly one.
    PlayerPrefs::Close();
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry.path());
    Query(file,
          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
          "('int','float','string')), value NOT NULL);"
          "INSERT INTO prefs VALUES('HasInit','int',1),('Speed_Level','string','fast'),"
          "('GoldLong','string','" +
              c.value + "')");
    engine::LogCapture log;
    ASSERT_TRUE(PPM::OpenProfile(dir));
    // Gold reads 0, not 300, because this test never runs the first-run set-up. Speed_Level is
    // stored as a string where an int is expected, so it reads as its default of 1.
    EXPECT_EQ(PPM::Gold(), 0);
    EXPECT_EQ(PPM::Speed_Level(), 1);
    const auto copies = Files("profile.db.unreadable-");
    ASSERT_EQ(copies.size(), 1u);
    // One line for GoldLong and one for Speed_Level, and both name the same copy: two bad values
    // in one profile do not make two files.
    EXPECT_EQ(log.Count("cannot be read"), 2);
    EXPECT_EQ(log.Count(copies[0].string()), 2);
    for (const auto& line : log.Lines()) EXPECT_LT(line.text.size(), 400u);  // 50 MB are not logged
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE key='GoldLong'"), std::vector<std::string>{"0"});
    // The copy has to hold the full original text after the live file was overwritten with 0. The
    // text is plain ASCII, so SQLite's character count equals the string's size.
    EXPECT_EQ(Query(copies[0], "SELECT length(value) FROM prefs WHERE key='GoldLong'"),
              std::vector<std::string>{std::to_string(c.value.size())});
  }
}

// The sqlite3 shell sees the same profile (when the shell is installed).
TEST_F(PlayerPrefsManagerTest, SqliteShellReadsTheProfile) {
  // The shell is optional on a test machine, so its absence skips the test instead of failing it.
  if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 shell installed";
  ASSERT_TRUE(PPM::OpenProfile(dir));
  PPM::InitatePlayerPrefs();
  PlayerPrefs::Close();
  const auto out = dir / "out.txt";
  // Single quotes guard the paths and double quotes the SQL, since the SQL contains single quotes
  // itself. The profile is closed beforehand, so the shell opens a finished file that the game no
  // longer holds.
  const std::string command = "sqlite3 '" + (dir / "profile.db").string() +
                              "' \"SELECT value FROM prefs WHERE key='GoldLong'\" > '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "300");
}

}  // namespace
