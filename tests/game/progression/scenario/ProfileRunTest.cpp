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

  GameRun Run() {
    return RunGame({"--headless", "--host", "none", "--profile", profile.string(), "--seed", "3", "--script",
                    (dir / "script.txt").string(), "--events", (dir / "events.jsonl").string()},
                   dir);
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
  std::vector<fs::path> MovedAside() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(profile))
      if (e.path().filename().string().starts_with("profile.db.corrupt-")) out.push_back(e.path());
    return out;
  }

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

}  // namespace
