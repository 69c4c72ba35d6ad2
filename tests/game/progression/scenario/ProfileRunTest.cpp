#include <sqlite3.h>

#include "scenario/RunGame.h"

namespace fs = std::filesystem;

namespace {

// One headless run of the game on its own profile folder, then the profile as another program
// (the sqlite3 shell, a tool) reads it.
class ProfileRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = FreshDir("profile-run");
    profile = dir / "profile";
    fs::create_directories(profile);
    // Long enough for the game scene to load and its controller to run the first-run set-up.
    std::ofstream(dir / "script.txt") << "wait 4\nquit\n";
  }
  void TearDown() override { fs::remove_all(dir); }

  GameRun Run(const std::string& script = "script.txt") {
    return RunGame({"--headless", "--host", "none", "--profile", profile.string(), "--seed", "3", "--clock",
                    "1800000000", "--script", (dir / script).string(), "--events", (dir / "events.jsonl").string()},
                   dir);
  }
  std::vector<fs::path> Files(const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(profile))
      if (std::string name = e.path().filename().string();
          name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm"))
        out.push_back(e.path());
    return out;
  }
  long long Count(const std::string& sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2((profile / "profile.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    const long long n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
  }
  // key → "type|value" for the keys asked.
  std::map<std::string, std::string> Read(const std::vector<std::string>& keys) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2((profile / "profile.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT type, typeof(value), value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
    for (const std::string& key : keys) {
      sqlite3_reset(stmt);
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW)
        out[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + "|" +
                   reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)) + "|" +
                   reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
  }
  void Seed(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((profile / "profile.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  std::vector<fs::path> MovedAside() { return Files("profile.db.corrupt-"); }

  fs::path dir, profile;
};

const std::string kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
    "('int','float','string')), value NOT NULL);";

TEST_F(ProfileRunTest, FreshProfileHoldsTheFirstRunSetUp) {
  GameRun run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(fs::exists(profile / "profile.db-wal"));  // closed cleanly at quit
  EXPECT_EQ(Read({"HasInit", "IsNewUser", "GoldLong", "HasBallMaxID"}),
            (std::map<std::string, std::string>{{"HasInit", "int|integer|1"},
                                                {"IsNewUser", "int|integer|1"},
                                                {"GoldLong", "string|text|300"},
                                                {"HasBallMaxID", "int|integer|1"}}));
  // A second run is no first run: the gold stays.
  Seed("UPDATE prefs SET value = '777' WHERE key = 'GoldLong'");
  ASSERT_EQ(Run().exitCode, 0);
  EXPECT_EQ(Read({"GoldLong"})["GoldLong"], "string|text|777");
}

TEST_F(ProfileRunTest, EarlierVersionProfileKeepsItsGoldAndBalls) {
  Seed(kSchema + "INSERT INTO prefs VALUES('Gold','int',1234),('HasBall_1','int',1),('HasBall_2','int',1)");
  GameRun run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto values = Read({"GoldLong", "HasBallMaxID", "HasInit"});
  EXPECT_EQ(values["GoldLong"], "string|text|1234");
  EXPECT_EQ(values["HasBallMaxID"], "int|integer|2");
  EXPECT_EQ(values["HasInit"], "int|integer|1");
}

TEST_F(ProfileRunTest, GarbageProfileIsMovedAsideAndTheGameStartsFresh) {
  const std::string garbage(5000, '\x5a');
  std::ofstream(profile / "profile.db", std::ios::binary) << garbage;
  GameRun run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto moved = MovedAside();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(ReadFile(moved[0]), garbage);
  EXPECT_EQ(Read({"HasInit"})["HasInit"], "int|integer|1");
  const std::string log = ReadFile(profile / "longshot.log");
  EXPECT_NE(log.find(moved[0].string()), std::string::npos);
}

// A player past the tutorials: the kick, the result dialog and the collect of a first cycle.
constexpr const char* kOneKick =
    "until state Normal timeout 10\nwait 2.5\ntap\nuntil land timeout 120\n"
    "until screen UI_Accounts timeout 15\nwait 1\nclick collectButton\n"
    "until state Normal timeout 90\nquit\n";
const std::string kPastTutorials =
    "INSERT INTO prefs VALUES('HasInit','int',1),('Guide_Swing','int',0),('Guide_Upgrade','int',0),"
    "('Guide_Click_Reward','int',0);";

// Numbers of a hand-edited profile used as stored paid negative gold (a strength of -100 kicked
// the ball backwards and paid -360, the largest ball number paid -2,147,483,648) or hung the game
// (the largest record). They are read into range when the profile opens, each with a log line,
// and every payout of the kick is positive.
TEST_F(ProfileRunTest, HandEditedNumbersAreReadIntoRangeAndPayNoNegativeGold) {
  Seed(kSchema + kPastTutorials +
       "INSERT INTO prefs VALUES('Stength_Level','int',-100),('Gold_Level','int',2147483647),"
       "('HasBallMaxID','int',2147483647),('CurBall','int',99999),('MaxDistance','int',2147483647),"
       "('CurFreeUpgradeTime','int',-2147483648),('RateCount','int',-2147483648),"
       "('LastOfflineTime','string','-9223372036854775808'),('GoldLong','string','1000')");
  std::ofstream(dir / "kick.txt") << kOneKick;
  GameRun run = Run("kick.txt");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto events = ReadEvents(dir / "events.jsonl");
  int golds = 0, warnings = 0;
  long long balance = 1000;
  for (const auto& e : events) {
    if (e["kind"] == "log" && e["text"].get<std::string>().find("outside what the game stores") != std::string::npos)
      ++warnings;
    if (e["kind"] != "gold") continue;
    ++golds;
    EXPECT_GE(e["delta"].get<long long>(), 0) << e.dump();
    EXPECT_EQ(e["balance"].get<long long>(), balance + e["delta"].get<long long>()) << e.dump();
    balance = e["balance"].get<long long>();
  }
  EXPECT_EQ(warnings, 8);
  EXPECT_GE(golds, 1);
  auto values = Read({"Stength_Level", "Gold_Level", "HasBallMaxID", "CurBall", "LastOfflineTime", "GoldLong"});
  EXPECT_EQ(values["Stength_Level"], "int|integer|1");
  EXPECT_EQ(values["Gold_Level"], "int|integer|1000");
  EXPECT_EQ(values["HasBallMaxID"], "int|integer|1000");
  EXPECT_EQ(values["CurBall"], "int|integer|70");
  EXPECT_EQ(values["GoldLong"], "string|text|" + std::to_string(balance));
}

// GoldLong "abc" read as 0 and the next save overwrote it: the profile as it was is kept first.
TEST_F(ProfileRunTest, AnUnreadableGoldIsKeptInACopyBeforeItIsOverwritten) {
  Seed(kSchema + kPastTutorials + "INSERT INTO prefs VALUES('GoldLong','string','abc')");
  GameRun run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto copies = Files("profile.db.unreadable-");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_NE(ReadFile(profile / "longshot.log").find("kept in " + copies[0].string()), std::string::npos);
  EXPECT_EQ(Read({"GoldLong"})["GoldLong"], "string|text|0");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(copies[0].c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'GoldLong'", -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "abc");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// A prefs table without its primary key passed the old check, and each save added rows (7 became
// 73 in five runs). It is a damaged profile now: moved aside, its values carried into a sound one.
TEST_F(ProfileRunTest, AProfileWithoutItsPrimaryKeyIsReplacedBySoundOneKeepingItsValues) {
  Seed(
      "CREATE TABLE prefs(key TEXT NOT NULL, type TEXT NOT NULL CHECK(type IN ('int','float','string')), value NOT "
      "NULL);" +
      kPastTutorials + "INSERT INTO prefs VALUES('GoldLong','string','500'),('GoldLong','string','777')");
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Run().exitCode, 0);
  EXPECT_EQ(MovedAside().size(), 1u);
  EXPECT_EQ(Read({"GoldLong"})["GoldLong"], "string|text|777");
  EXPECT_EQ(Count("SELECT count(*) - count(DISTINCT key) FROM prefs"), 0);
}

}  // namespace
