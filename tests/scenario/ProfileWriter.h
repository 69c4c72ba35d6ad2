#pragma once
// Profiles written the way the game stores them, for scenario tests that start a run from a given
// state (link SQLite 3).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

// An initialised profile that has been through the three tutorial steps (ball 1, 300 gold), with
// `ints` and `strings` written on top.
inline void WritePastTutorialProfile(const std::filesystem::path& dir,
                                     const std::map<std::string, std::string>& ints = {},
                                     const std::map<std::string, std::string>& strings = {}) {
  std::filesystem::create_directories(dir);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "profile.db").c_str(), &db), SQLITE_OK);
  sqlite3_exec(db,
               "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
               "('int','float','string')), value NOT NULL)",
               nullptr, nullptr, nullptr);
  std::map<std::string, std::string> allInts{{"HasInit", "1"},     {"IsNewUser", "1"},          {"HasBallMaxID", "1"},
                                             {"Guide_Swing", "0"}, {"Guide_Click_Reward", "0"}, {"Guide_Upgrade", "0"}};
  for (const auto& [k, v] : ints) allInts[k] = v;
  std::map<std::string, std::string> allStrings{{"GoldLong", "300"}};
  for (const auto& [k, v] : strings) allStrings[k] = v;
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?, ?, ?)", -1, &stmt, nullptr);
  auto put = [&](const std::string& key, const char* type, const std::string& value, bool isInt) {
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, type, -1, SQLITE_STATIC);
    if (isInt)
      sqlite3_bind_int64(stmt, 3, std::stoll(value));
    else
      sqlite3_bind_text(stmt, 3, value.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << key;
  };
  for (const auto& [k, v] : allInts) put(k, "int", v, true);
  for (const auto& [k, v] : allStrings) put(k, "string", v, false);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// One stored value as text ("" when the key is missing).
inline std::string StoredValue(const std::filesystem::path& dir, const std::string& key) {
  sqlite3* db = nullptr;
  std::string value;
  if (sqlite3_open_v2((dir / "profile.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}
