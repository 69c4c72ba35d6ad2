#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Runtime.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
    "('int','float','string')), value NOT NULL);";

// A private folder per test, and a store that starts empty and in memory.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::Close();
    PlayerPrefs::SetAutoSaveInterval(0.0);
    std::random_device rd;
    dir = fs::temp_directory_path() / ("prefs_test_" + std::to_string(rd()));
    fs::create_directories(dir);
    file = dir / "profile.db";
  }
  void TearDown() override {
    PlayerPrefs::Close();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Runs SQL on the file through a connection of its own; returns the rows as "a|b|c" lines.
  std::vector<std::string> Query(const std::string& sql) { return Query(sql, file); }
  std::vector<std::string> Query(const std::string& sql, const fs::path& from) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    EXPECT_EQ(sqlite3_open(from.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        if (c) row += "|";
        const unsigned char* text = sqlite3_column_text(stmt, c);
        row += text ? reinterpret_cast<const char*>(text) : "NULL";
      }
      rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
  }
  void Exec(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }
  // The files of the folder whose names start with `prefix`, journals left out.
  std::vector<fs::path> Files(const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir))
      if (std::string name = entry.path().filename().string();
          name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm"))
        out.push_back(entry.path());
    return out;
  }
  std::vector<fs::path> CorruptFiles() { return Files("profile.db.corrupt-"); }

  fs::path dir;
  fs::path file;
};

TEST_F(PlayerPrefsTest, MissingKeysReadTheirDefaults) {
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("a", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("a", 1.5f), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("a", "x"), "x");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

// A key read as another type than it was stored under gives the reader's default.
TEST_F(PlayerPrefsTest, ReadsUnderAnotherTypeGiveTheDefault) {
  PlayerPrefs::SetInt("i", 5);
  PlayerPrefs::SetFloat("f", 2.5f);
  PlayerPrefs::SetString("s", "12");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  } cases[] = {{"i", 5, -1.0f, "d"}, {"f", -1, 2.5f, "d"}, {"s", -1, -1.0f, "12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.asFloat);
    EXPECT_EQ(PlayerPrefs::GetString(c.key, "d"), c.asString);
    EXPECT_TRUE(PlayerPrefs::HasKey(c.key));
  }
  // Writing another type replaces the value and its type.
  PlayerPrefs::SetString("i", "text");
  EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("i"), "text");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::DeleteKey("a");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, InMemoryStoreHasNoFileToSave) {
  PlayerPrefs::SetInt("a", 1);
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_TRUE(PlayerPrefs::IsDirty());
}

TEST_F(PlayerPrefsTest, FileHasExactlyTheProfileSchemaAndTypedValues) {
  ASSERT_TRUE(PlayerPrefs::Open(file));
  PlayerPrefs::SetInt("HasInit", 1);
  PlayerPrefs::SetFloat("MaxDistanceX", -1.25f);
  PlayerPrefs::SetString("GoldLong", "300");
  ASSERT_TRUE(PlayerPrefs::Save());

  EXPECT_EQ(Query("SELECT sql FROM sqlite_master WHERE type='table'"),
            std::vector<std::string>{"CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL "
                                     "CHECK(type IN ('int','float','string')), value NOT NULL)"});
  EXPECT_EQ(
      Query("SELECT key, type, typeof(value), value FROM prefs ORDER BY key"),
      (std::vector<std::string>{"GoldLong|string|text|300", "HasInit|int|integer|1", "MaxDistanceX|float|real|-1.25"}));
  EXPECT_EQ(Query("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(PlayerPrefsTest, ChangesReachTheFileOnlyOnSave) {
  ASSERT_TRUE(PlayerPrefs::Open(file));
  PlayerPrefs::SetInt("a", 1);
  EXPECT_TRUE(Query("SELECT * FROM prefs").empty());
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(Query("SELECT value FROM prefs WHERE key='a'"), std::vector<std::string>{"1"});
  EXPECT_FALSE(PlayerPrefs::IsDirty());

  PlayerPrefs::DeleteKey("a");
  PlayerPrefs::SetString("b", "x");
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(Query("SELECT key FROM prefs"), std::vector<std::string>{"b"});

  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("c", 3);
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(Query("SELECT key FROM prefs"), std::vector<std::string>{"c"});
}

TEST_F(PlayerPrefsTest, ValuesSurviveCloseAndReopen) {
  ASSERT_TRUE(PlayerPrefs::Open(file));
  PlayerPrefs::SetInt("int", -2147483647 - 1);
  PlayerPrefs::SetFloat("float", 0.1f);
  PlayerPrefs::SetString("string", std::string("it's \"quoted\"; DROP TABLE prefs;--"));
  PlayerPrefs::Close();  // saves
  EXPECT_FALSE(PlayerPrefs::HasKey("int"));

  ASSERT_TRUE(PlayerPrefs::Open(file));
  EXPECT_EQ(PlayerPrefs::GetInt("int"), -2147483647 - 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("float"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetString("string"), "it's \"quoted\"; DROP TABLE prefs;--");
}

TEST_F(PlayerPrefsTest, ValuesSetBeforeOpenWinAndArePending) {
  Exec(
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
      "('int','float','string')), value NOT NULL);"
      "INSERT INTO prefs VALUES('kept','int',1),('changed','int',1),('deleted','int',1)");
  PlayerPrefs::SetInt("changed", 2);
  PlayerPrefs::SetInt("deleted", 0);
  PlayerPrefs::DeleteKey("deleted");
  PlayerPrefs::SetInt("other", 5);
  PlayerPrefs::DeleteAll();  // without a file: empties memory only
  PlayerPrefs::SetInt("changed", 2);
  ASSERT_TRUE(PlayerPrefs::Open(file));
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("changed"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("deleted"), 1);  // deletions made before do not reach the file
  EXPECT_FALSE(PlayerPrefs::HasKey("other"));
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(Query("SELECT key, value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"changed|2", "deleted|1", "kept|1"}));
}

TEST_F(PlayerPrefsTest, AutoSaveWritesChangesThatHaveWaited) {
  PlayerPrefs::SetAutoSaveInterval(2.0);
  ASSERT_TRUE(PlayerPrefs::Open(file));
  EXPECT_FALSE(PlayerPrefs::SaveIfDue());  // nothing to save
  PlayerPrefs::SetInt("a", 0);
  EXPECT_FALSE(PlayerPrefs::SaveIfDue());  // has not waited 2 s
  PlayerPrefs::SetAutoSaveInterval(0.0);
  PlayerPrefs::SetInt("a", 1);
  EXPECT_TRUE(PlayerPrefs::SaveIfDue());
  EXPECT_EQ(Query("SELECT value FROM prefs WHERE key='a'"), std::vector<std::string>{"1"});
  EXPECT_FALSE(PlayerPrefs::SaveIfDue());  // clean again

  // The frame-loop system does the same at the end of every frame.
  PlayerPrefs::SetInt("a", 2);
  engine::PlayerPrefsAutoSave system;
  system.FrameEnd();
  EXPECT_EQ(Query("SELECT value FROM prefs WHERE key='a'"), std::vector<std::string>{"2"});
}

// By default a change is on disk at the end of the frame that made it.
TEST_F(PlayerPrefsTest, OpeningInARunningWorldSavesFromTheFrameLoop) {
  engine::Runtime runtime;
  ASSERT_TRUE(PlayerPrefs::Open(file));
  ASSERT_TRUE(PlayerPrefs::Open(file));  // reopened: still one saver
  ASSERT_NE(runtime.GetSystem<engine::PlayerPrefsAutoSave>(), nullptr);
  EXPECT_EQ(PlayerPrefs::AutoSaveInterval(), 0.0);
  PlayerPrefs::SetInt("a", 7);
  runtime.RunFrames(1);
  EXPECT_FALSE(PlayerPrefs::IsDirty());
  EXPECT_EQ(Query("SELECT value FROM prefs WHERE key='a'"), std::vector<std::string>{"7"});
}

// A program that quits without closing the store still leaves its changes in the file.
TEST_F(PlayerPrefsTest, PendingChangesAreWrittenWhenTheProgramEnds) {
  EXPECT_EXIT(
      {
        PlayerPrefs::Open(file);
        PlayerPrefs::SetString("GoldLong", "300");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Query("SELECT value FROM prefs WHERE key='GoldLong'"), std::vector<std::string>{"300"});
  EXPECT_FALSE(fs::exists(dir / "profile.db-wal"));  // closed cleanly
}

// A value that cannot be read reads as its default; since the next save of its key overwrites
// it, the file as it was is kept first, once for the open file.
TEST_F(PlayerPrefsTest, ValueThatDoesNotFitItsTypeReadsAsDefaultAndTheFileIsKept) {
  Exec(std::string(kSchema) +
       "INSERT INTO prefs VALUES('bad','int','abc'),('huge','int',9999999999),('nan','float',1e999),"
       "('good','string','x')");
  engine::LogCapture log;
  ASSERT_TRUE(PlayerPrefs::Open(file));
  EXPECT_EQ(PlayerPrefs::GetInt("bad", 4), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("huge", 4), 4);
  EXPECT_EQ(PlayerPrefs::GetFloat("nan", 4.0f), 4.0f);
  EXPECT_EQ(PlayerPrefs::GetString("good"), "x");
  for (const char* key : {"bad", "huge", "nan"})
    EXPECT_EQ(log.Count(std::string("key \"") + key + "\" holds a value that does not fit"), 1) << key;

  auto copies = Files("profile.db.unreadable-");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(log.Contains(copies[0].string()));
  EXPECT_EQ(PlayerPrefs::KeepCopy("unreadable"), copies[0]);  // one copy a reason
  PlayerPrefs::SetInt("bad", 5);
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(Query("SELECT value FROM prefs WHERE key='bad'"), std::vector<std::string>{"5"});
  EXPECT_EQ(Query("SELECT value FROM prefs WHERE key='bad'", copies[0]), std::vector<std::string>{"abc"});
  EXPECT_EQ(Files("profile.db.unreadable-").size(), 1u);
}

TEST_F(PlayerPrefsTest, KeepCopyHoldsWhatTheWriteAheadLogHolds) {
  EXPECT_TRUE(PlayerPrefs::KeepCopy("why").empty());  // no file open
  ASSERT_TRUE(PlayerPrefs::Open(file));
  PlayerPrefs::SetString("GoldLong", "123");
  ASSERT_TRUE(PlayerPrefs::Save());
  const fs::path copy = PlayerPrefs::KeepCopy("why");
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(copy.filename().string().rfind("profile.db.why-", 0), 0u);
  EXPECT_EQ(Query("SELECT value FROM prefs WHERE key='GoldLong'", copy), std::vector<std::string>{"123"});
}

// The whole schema is checked: a table that lost its primary key (each save then added rows), a
// trigger or another table make the file a damaged profile. The values it holds are carried
// into the fresh profile, the latest row of a key winning.
TEST_F(PlayerPrefsTest, AnotherSchemaIsADamagedProfileWhoseValuesAreCarriedOver) {
  const std::string rows =
      "INSERT INTO prefs VALUES('GoldLong','string','100'),('GoldLong','string','250'),('HasInit','int',1);";
  struct Case {
    const char* name;
    std::string sql;
    std::vector<std::string> carried;
  } cases[] = {
      {"no primary key",
       "CREATE TABLE prefs(key TEXT NOT NULL, type TEXT NOT NULL CHECK(type IN ('int','float','string')), value NOT "
       "NULL);" +
           rows,
       {"GoldLong|250", "HasInit|1"}},
      {"no type check",
       "CREATE TABLE prefs(key TEXT NOT NULL, type TEXT NOT NULL, value NOT NULL);" + rows +
           "INSERT INTO prefs "
           "VALUES('x','blob',1);",
       {"GoldLong|250", "HasInit|1"}},
      {"a trigger",
       std::string(kSchema) + "CREATE TRIGGER t AFTER UPDATE ON prefs BEGIN DELETE FROM prefs; END;" +
           "INSERT INTO prefs VALUES('GoldLong','string','250');",
       {"GoldLong|250"}},
      {"another table",
       std::string(kSchema) + "CREATE TABLE extra(a);INSERT INTO prefs VALUES('HasInit','int',1);",
       {"HasInit|1"}},
      {"key without rowid",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) WITHOUT ROWID;"
       "INSERT INTO prefs VALUES('HasInit','int',1);",
       {"HasInit|1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    Exec(c.sql);
    engine::LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(file));
    auto moved = CorruptFiles();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(log.Contains(moved[0].string()));
    EXPECT_EQ(Query("SELECT key, value FROM prefs ORDER BY key"), c.carried);
    // Saves replace rows again instead of adding them.
    for (int i = 0; i < 3; ++i) {
      PlayerPrefs::SetString("GoldLong", std::to_string(300 + i));
      ASSERT_TRUE(PlayerPrefs::Save());
    }
    EXPECT_EQ(Query("SELECT count(*) FROM prefs WHERE key='GoldLong'"), std::vector<std::string>{"1"});
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(CorruptFiles().size(), 1u);  // the fresh profile is sound
    EXPECT_EQ(PlayerPrefs::GetString("GoldLong"), "302");
    PlayerPrefs::Close();
  }
}

// Files that are not a profile are moved aside, never overwritten, and a fresh profile starts.
TEST_F(PlayerPrefsTest, DamagedFilesAreMovedAsideAndAFreshProfileCreated) {
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"garbage", std::string("this is not a database at all\n", 30) + std::string(5000, 'x')},
      {"truncated header", std::string("SQLite format 3\0\x10\x00\x01\x01", 20)},
      {"other table layout", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    if (c.content.empty()) {
      Exec("CREATE TABLE prefs(name TEXT, amount INTEGER); INSERT INTO prefs VALUES('x', 1)");
    } else {
      std::ofstream(file, std::ios::binary) << c.content;
    }
    const auto size = fs::file_size(file);

    engine::LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(file));
    auto moved = CorruptFiles();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(fs::file_size(moved[0]), size);  // kept as it was
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_TRUE(log.Contains(moved[0].string()));

    PlayerPrefs::SetInt("fresh", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    EXPECT_EQ(Query("SELECT key FROM prefs"), std::vector<std::string>{"fresh"});
  }
}

TEST_F(PlayerPrefsTest, SecondDamageInTheSameSecondGetsItsOwnName) {
  for (int i = 0; i < 2; ++i) {
    std::ofstream(file, std::ios::binary) << "garbage garbage garbage garbage garbage garbage garbage" << i;
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::Close();
  }
  EXPECT_EQ(CorruptFiles().size(), 2u);
}

// While another program holds the write lock, a save fails without losing anything, and the
// next one writes it all. The log gives SQLite's own message, read before the rollback; the
// player is told once per run of failures.
TEST_F(PlayerPrefsTest, FailedSaveKeepsTheChangesForTheNextOne) {
  ASSERT_TRUE(PlayerPrefs::Open(file));
  PlayerPrefs::SetInt("a", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  std::vector<std::string> told;
  const int listener = PlayerPrefs::SaveFailed().Add([&](const std::string& reason) { told.push_back(reason); });
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  engine::LogCapture log;
  PlayerPrefs::SetInt("a", 2);
  EXPECT_FALSE(PlayerPrefs::Save());  // waits for the lock a moment, then gives up
  PlayerPrefs::SetInt("b", 3);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_TRUE(PlayerPrefs::IsDirty());
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
  EXPECT_EQ(log.Count("cannot save profile"), 1);
  EXPECT_TRUE(log.Contains("database is locked"));
  EXPECT_FALSE(log.Contains("not an error"));
  EXPECT_FALSE(log.Contains("no transaction is active"));
  EXPECT_EQ(told, std::vector<std::string>{"another program is using the profile"});
  // Right after a failure the frame loop's save waits before trying again.
  EXPECT_FALSE(PlayerPrefs::SaveIfDue());

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_FALSE(PlayerPrefs::IsDirty());
  EXPECT_TRUE(log.Contains("saved again"));
  EXPECT_EQ(Query("SELECT key, value FROM prefs ORDER BY key"), (std::vector<std::string>{"a|2", "b|3"}));

  // A new run of failures is told again.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  PlayerPrefs::SetInt("a", 4);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(told.size(), 2u);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  PlayerPrefs::SaveFailed().Remove(listener);
}

// Saved is told of every save that wrote something, and of nothing else: it is when the browser
// build copies the file to its storage, so a commit it missed would be lost on a reload.
TEST_F(PlayerPrefsTest, SavedIsRaisedForEveryWriteAndOnlyThen) {
  int saved = 0;
  const int listener = PlayerPrefs::Saved().Add([&] { ++saved; });
  PlayerPrefs::SetInt("before", 1);
  EXPECT_FALSE(PlayerPrefs::Save()) << "no file yet";
  ASSERT_TRUE(PlayerPrefs::Open(file));
  EXPECT_EQ(saved, 0) << "opening writes nothing of its own";
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(saved, 1) << "the value set before the file was open";
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(saved, 1) << "nothing had changed";
  PlayerPrefs::SetInt("a", 2);
  PlayerPrefs::DeleteKey("before");
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(saved, 2) << "one transaction, one write";
  PlayerPrefs::DeleteAll();
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(saved, 3);

  // A failed save is no write; the one that succeeds after it is.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  engine::LogCapture log;
  PlayerPrefs::SetInt("a", 3);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(saved, 3);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(saved, 4);

  // The frame loop's save is a save like any other.
  PlayerPrefs::SetInt("a", 4);
  EXPECT_TRUE(PlayerPrefs::SaveIfDue());
  EXPECT_EQ(saved, 5);
  PlayerPrefs::Saved().Remove(listener);
}

// A file that cannot be opened for another reason (here a folder in its place) is left alone.
TEST_F(PlayerPrefsTest, UnopenableFileIsLeftAloneAndTheStoreStaysInMemory) {
  fs::create_directories(file);
  engine::LogCapture log;
  std::vector<std::string> told;
  const int listener = PlayerPrefs::SaveFailed().Add([&](const std::string& reason) { told.push_back(reason); });
  EXPECT_FALSE(PlayerPrefs::Open(file));
  PlayerPrefs::SaveFailed().Remove(listener);
  EXPECT_EQ(told, std::vector<std::string>{"the profile cannot be opened"});
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_TRUE(CorruptFiles().empty());
  EXPECT_TRUE(log.Contains("cannot open profile"));
  PlayerPrefs::SetInt("a", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 3);
}

}  // namespace
