#pragma once
// The profile file of a scenario's run, as another program (the sqlite3 shell, a tool) reads and
// edits it between runs.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace profiledb {

// Runs SQL on the profile in `folder` (to make a veteran's profile).
inline void Exec(const std::filesystem::path& folder, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "profile.db").c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// The integer the profile in `folder` holds under `key`, or -1.
inline int Int(const std::filesystem::path& folder, const std::string& key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2((folder / "profile.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

// Past the tutorials, so a run's first tap kicks and the buttons respond.
inline const char* kPastTutorials =
    "INSERT OR REPLACE INTO prefs VALUES ('Guide_Swing','int',0),('Guide_Click_Reward','int',0),"
    "('Guide_Upgrade','int',0);";

}  // namespace profiledb
